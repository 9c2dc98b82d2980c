// The headless host: emulated time as fast as the machine allows, input from a schedule of actions,
// real files in a directory that a test can make fail on demand.
#include "host/headless/headless_host.h"

#include <algorithm>
#include <map>
#include <optional>

#include "console/console.h"
#include "host/posix/directory_files.h"
#include "host/time_of_day.h"

namespace {


// The directory's files with the faults a test asked for. Each kind of call is counted from 1 (reads
// from 1 in each file), so a test can fail exactly the call it means; the disk fills once its free
// bytes are written.
class FaultyFiles : public HostFiles {
public:
    FaultyFiles(std::unique_ptr<HostFiles> files, const FileFaults& faults)
        : files_(std::move(files)), faults_(faults) {}

    FileStatus Create(const std::string& name, int& handle) override {
        if (Due(creates_, faults_.failCreate)) return FileStatus::AccessDenied;
        return files_->Create(name, handle);
    }
    FileStatus Open(const std::string& name, int& handle) override {
        if (Due(opens_, faults_.failOpen)) return FileStatus::NotFound;
        const FileStatus status = files_->Open(name, handle);
        if (status == FileStatus::Ok) reads_[handle] = 0;
        return status;
    }
    FileStatus Write(int handle, const std::string& bytes) override {
        if (Due(writes_, faults_.failWrite)) return FileStatus::DeviceError;
        if (faults_.diskFreeBytes >= 0) {
            const int64_t room = std::max<int64_t>(faults_.diskFreeBytes - bytesWritten_, 0);
            if (static_cast<int64_t>(bytes.size()) > room) {
                const std::string fits = bytes.substr(0, static_cast<size_t>(room));
                if (!fits.empty() && files_->Write(handle, fits) == FileStatus::Ok) bytesWritten_ += room;
                return FileStatus::DiskFull;
            }
        }
        const FileStatus status = files_->Write(handle, bytes);
        if (status == FileStatus::Ok) bytesWritten_ += static_cast<int64_t>(bytes.size());
        return status;
    }
    FileStatus Read(int handle, uint8_t& byte, bool& atEnd) override {
        const auto reads = reads_.find(handle);
        if (reads != reads_.end() && Due(reads->second, faults_.failRead)) return FileStatus::DeviceError;
        return files_->Read(handle, byte, atEnd);
    }
    FileStatus Close(int handle) override {
        reads_.erase(handle);
        // A failed close still lets the file go, or the next test would find it held; a written
        // file whose close fails never takes its place.
        if (Due(closes_, faults_.failClose)) {
            if (files_->Discard(handle) != FileStatus::Ok) files_->Close(handle);
            return FileStatus::DeviceError;
        }
        return files_->Close(handle);
    }
    FileStatus Discard(int handle) override { return files_->Discard(handle); }

private:
    // Counting stops at the failing call, so no count can run over however long a test reads.
    static bool Due(int64_t& calls, int failing) {
        if (calls >= failing && failing > 0) return false;
        return ++calls == failing;
    }

    std::unique_ptr<HostFiles> files_;
    const FileFaults& faults_;
    int64_t creates_ = 0, opens_ = 0, writes_ = 0, closes_ = 0;
    std::map<int, int64_t> reads_;  // per open file
    int64_t bytesWritten_ = 0;
};

}  // namespace

struct HeadlessHost::Impl {
    struct Scheduled {
        int64_t atUs;
        Action action;
    };

    Options options;
    std::vector<Scheduled> schedule;
    Action idle;
    int64_t lastActionUs = 0;
    FileFaults faults;
    std::unique_ptr<HostFiles> files;

    std::optional<int64_t> NextAt() const {
        if (schedule.empty()) return std::nullopt;
        return std::min_element(schedule.begin(), schedule.end(), Earlier)->atUs;
    }

    // The schedule keeps the order of At, and the first of equally early actions is taken, so
    // actions due at the same moment run in the order they were scheduled.
    static bool Earlier(const Scheduled& a, const Scheduled& b) { return a.atUs < b.atUs; }

    void RunDue(Console& console) {
        for (;;) {
            if (schedule.empty()) return;
            const auto first = std::min_element(schedule.begin(), schedule.end(), Earlier);
            if (first->atUs > console.NowUs()) return;
            // Taken out before it runs: it may schedule more, or clear the schedule.
            Action action = std::move(first->action);
            schedule.erase(first);
            lastActionUs = console.NowUs();
            action(console);
        }
    }
};

HeadlessHost::HeadlessHost(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::At(int64_t atUs, Action action) {
    impl_->schedule.push_back({atUs, std::move(action)});
}

void HeadlessHost::OnIdle(Action action) { impl_->idle = std::move(action); }

void HeadlessHost::ClearSchedule() {
    impl_->schedule.clear();
    impl_->idle = nullptr;
}

bool HeadlessHost::HasSchedule() const { return !impl_->schedule.empty() || impl_->idle != nullptr; }

FileFaults& HeadlessHost::Faults() { return impl_->faults; }

namespace {

// The headless host is the console's own bench: its actions are a script's or a test's, and may
// use the whole console, of which HostConsole is the host's part.
Console& WholeConsole(HostConsole& console) { return static_cast<Console&>(console); }

}  // namespace

void HeadlessHost::Advance(HostConsole& hostConsole) {
    if (impl_->schedule.empty()) return;
    impl_->RunDue(WholeConsole(hostConsole));
}

void HeadlessHost::Sleep(HostConsole& hostConsole, int64_t untilUs, bool pollFoundNothing) {
    Console& console = WholeConsole(hostConsole);
    Impl& impl = *impl_;
    if (pollFoundNothing && impl.idle) {
        Action idle = std::move(impl.idle);
        impl.idle = nullptr;
        impl.lastActionUs = console.NowUs();
        idle(console);
        return;
    }
    const std::optional<int64_t> next = impl.NextAt();
    console.SetNowUs(next ? std::min(untilUs, *next) : untilUs);
    impl.RunDue(console);
    if (pollFoundNothing && !HasSchedule() &&
        console.NowUs() - impl.lastActionUs >= impl.options.starveAfterUs) {
        throw HostStarved{console.NowUs()};
    }
}

int32_t HeadlessHost::TimeOfDayHundredths(int64_t nowUs) {
    return FixedClockHundredths(impl_->options.startHundredths, nowUs);
}

HostFiles& HeadlessHost::Files() {
    if (!impl_->files) {
        impl_->files = std::make_unique<FaultyFiles>(MakeDirectoryFiles(impl_->options.directory), impl_->faults);
    }
    return *impl_->files;
}
