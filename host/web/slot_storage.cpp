// The files the game opens live in memory while open; the page's side (slot_storage.js) reads and
// writes IndexedDB. A file opened for reading is read whole from storage as it is at that moment;
// a written file takes its name's place when it is closed, in one transaction, so the old version
// stays whole until the new one is committed.
#include "host/web/slot_storage.h"

#include <cstdint>
#include <map>
#include <string>

extern "C" {
void qm_slots_open();
int qm_slots_size(const char* name);
void qm_slots_copy(const char* name, uint8_t* out);
int qm_slots_put(const char* name, const char* data, int size);
}

namespace {

// The page answers with the numbers of FileStatus.
FileStatus StatusOf(int answer) {
    switch (answer) {
        case 0: return FileStatus::Ok;
        case 1: return FileStatus::NotFound;
        case 2: return FileStatus::AccessDenied;
        case 3: return FileStatus::DiskFull;
        default: return FileStatus::DeviceError;
    }
}

class SlotStorage : public HostFiles {
public:
    FileStatus Create(const std::string& name, int& handle) override {
        handle = nextHandle_++;
        open_[handle] = OpenFile{name, true, {}, 0};
        return FileStatus::Ok;
    }

    FileStatus Open(const std::string& name, int& handle) override {
        const int size = qm_slots_size(name.c_str());
        if (size < 0) return FileStatus::NotFound;
        std::string bytes(static_cast<size_t>(size), '\0');
        if (size > 0) qm_slots_copy(name.c_str(), reinterpret_cast<uint8_t*>(bytes.data()));
        handle = nextHandle_++;
        open_[handle] = OpenFile{name, false, std::move(bytes), 0};
        return FileStatus::Ok;
    }

    FileStatus Write(int handle, const std::string& bytes) override {
        OpenFile* file = Find(handle);
        if (file == nullptr || !file->written) return FileStatus::DeviceError;
        file->bytes += bytes;
        return FileStatus::Ok;
    }

    FileStatus Read(int handle, uint8_t& byte, bool& atEnd) override {
        OpenFile* file = Find(handle);
        if (file == nullptr || file->written) return FileStatus::DeviceError;
        atEnd = file->next == file->bytes.size();
        if (!atEnd) byte = static_cast<uint8_t>(file->bytes[file->next++]);
        return FileStatus::Ok;
    }

    FileStatus Close(int handle) override {
        OpenFile* file = Find(handle);
        if (file == nullptr) return FileStatus::DeviceError;
        FileStatus status = FileStatus::Ok;
        if (file->written) {
            status = StatusOf(qm_slots_put(file->name.c_str(), file->bytes.data(),
                                           static_cast<int>(file->bytes.size())));
        }
        open_.erase(handle);
        return status;
    }

    FileStatus Discard(int handle) override {
        if (Find(handle) == nullptr) return FileStatus::DeviceError;
        open_.erase(handle);
        return FileStatus::Ok;
    }

private:
    struct OpenFile {
        std::string name;
        bool written = false;
        std::string bytes;
        size_t next = 0;
    };

    OpenFile* Find(int handle) {
        const auto it = open_.find(handle);
        return it == open_.end() ? nullptr : &it->second;
    }

    std::map<int, OpenFile> open_;
    int nextHandle_ = 1;
};

}  // namespace

std::unique_ptr<HostFiles> OpenSlotStorage() {
    // The page opens the database while the game starts; the first file operation waits for it.
    qm_slots_open();
    return std::make_unique<SlotStorage>();
}
