// The saved-game slots as real files in one directory of the machine, through POSIX calls. A file
// written by the game is a new version beside the old one, under a name of its own, and takes the
// old one's place in one rename once it is whole and on disk; writers of the directory take turns.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <thread>
#include <utility>

#include "host/posix/directory_files.h"

namespace {

constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kPermissionBits = 0777;
constexpr size_t kReadBufferBytes = 4096;  // numbers are read a byte at a time

// A save holds its turn for the fraction of a second its writes take (paced as the player sees
// them); a writer that holds it far longer is stuck, and waiting on would stop this game too.
constexpr auto kLongestTurnWait = std::chrono::seconds(2);
constexpr auto kTurnPoll = std::chrono::milliseconds(10);

// A new version is "<name>.XXXXXX.tmp" beside its name; one left by a save that was killed is
// found again by this shape.
constexpr const char* kNewVersionSuffix = ".tmp";
constexpr size_t kUniqueChars = 6;
constexpr const char* kUniqueAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kUniqueAttempts = 100;

FileStatus StatusOf(int error) {
    switch (error) {
        case ENOENT:
            return FileStatus::NotFound;
        case EACCES:
        case EISDIR:
        case EROFS:
        case EPERM:
        case ELOOP:
        case ENOTDIR:
            return FileStatus::AccessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // beyond the player's file-size limit: no room, as far as the game is concerned
            return FileStatus::DiskFull;
        default:
            return FileStatus::DeviceError;
    }
}

// The game names only its own slots; anything that could reach outside the directory is refused.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool IsNewVersionOf(const std::string& entry, const std::string& name) {
    const std::string suffix = kNewVersionSuffix;
    return entry.size() == name.size() + 1 + kUniqueChars + suffix.size() &&
           entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '.' &&
           entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string UniqueChars() {
    unsigned char random[kUniqueChars] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        // No randomness to be had: the clock still differs from one attempt to the next, and the
        // exclusive creation catches a clash.
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid();
        for (size_t i = 0; i < kUniqueChars; ++i) random[i] = static_cast<unsigned char>(now >> (8 * i));
    }
    constexpr size_t kAlphabetSize = 62;
    std::string chars;
    for (unsigned char r : random) chars.push_back(kUniqueAlphabet[r % kAlphabetSize]);
    return chars;
}

int OpenRetrying(int directory, const char* name, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::openat(directory, name, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

class DirectoryFiles : public HostFiles {
public:
    explicit DirectoryFiles(std::string directory) : directory_(std::move(directory)) {}
    DirectoryFiles(const DirectoryFiles&) = delete;
    DirectoryFiles& operator=(const DirectoryFiles&) = delete;

    ~DirectoryFiles() override {
        // A program that ends with a file half written leaves the old version as it was.
        while (!open_.empty()) Discard(open_.begin()->first);
    }

    FileStatus Create(const std::string& name, int& handle) override {
        if (!PlainName(name)) return FileStatus::AccessDenied;
        const int directory = OpenRetrying(AT_FDCWD, directory_.c_str(), O_RDONLY | O_DIRECTORY, 0);
        if (directory < 0) return StatusOf(errno);
        OpenFile file;
        file.directory = directory;
        file.written = true;
        file.name = name;
        const FileStatus status = StartNewVersion(file);
        if (status != FileStatus::Ok) {
            if (file.fd >= 0) {
                ::close(file.fd);
                ::unlinkat(directory, file.newVersion.c_str(), 0);
            }
            ::close(directory);
            return status;
        }
        handle = nextHandle_++;
        open_[handle] = std::move(file);
        return FileStatus::Ok;
    }

    FileStatus Open(const std::string& name, int& handle) override {
        if (!PlainName(name)) return FileStatus::AccessDenied;
        // Not waiting: a FIFO opens at once without a writer, and is then refused below.
        const int fd = OpenRetrying(AT_FDCWD, PathOf(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
        if (fd < 0) return StatusOf(errno);
        // Only a regular file can be a saved game: a directory, a FIFO or a device is none.
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            const int error = errno;
            ::close(fd);
            return StatusOf(error);
        }
        if (!S_ISREG(info.st_mode)) {
            ::close(fd);
            return FileStatus::AccessDenied;
        }
        handle = nextHandle_++;
        OpenFile& file = open_[handle];
        file.fd = fd;
        return FileStatus::Ok;
    }

    FileStatus Write(int handle, const std::string& bytes) override {
        OpenFile* file = Find(handle);
        if (file == nullptr || !file->written) return FileStatus::DeviceError;
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(file->fd, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                return StatusOf(errno);
            }
            done += static_cast<size_t>(n);
        }
        return FileStatus::Ok;
    }

    FileStatus Read(int handle, uint8_t& byte, bool& atEnd) override {
        OpenFile* file = Find(handle);
        if (file == nullptr || file->written) return FileStatus::DeviceError;
        atEnd = false;
        if (file->next == file->filled) {
            ssize_t n;
            do {
                n = ::read(file->fd, file->buffer, sizeof file->buffer);
            } while (n < 0 && errno == EINTR);
            if (n < 0) return StatusOf(errno);
            file->next = 0;
            file->filled = static_cast<size_t>(n);
            if (n == 0) {
                atEnd = true;
                return FileStatus::Ok;
            }
        }
        byte = file->buffer[file->next++];
        return FileStatus::Ok;
    }

    FileStatus Close(int handle) override {
        OpenFile* file = Find(handle);
        if (file == nullptr) return FileStatus::DeviceError;
        if (!file->written) {
            const FileStatus status = ::close(file->fd) == 0 ? FileStatus::Ok : StatusOf(errno);
            open_.erase(handle);
            return status;
        }
        // The new version on disk, then in the old one's place, then that place on disk: only then
        // does a power cut keep the new game.
        if (::fsync(file->fd) != 0 || ::close(std::exchange(file->fd, -1)) != 0) return Drop(handle, errno);
        if (::renameat(file->directory, file->newVersion.c_str(), file->directory, file->name.c_str()) != 0)
            return Drop(handle, errno);
        file->newVersion.clear();
        // EINVAL: a file system whose folders have nothing to sync.
        const bool synced = ::fsync(file->directory) == 0 || errno == EINVAL;
        const FileStatus status = synced ? FileStatus::Ok : StatusOf(errno);
        Drop(handle, 0);
        return status;
    }

    FileStatus Discard(int handle) override {
        if (Find(handle) == nullptr) return FileStatus::DeviceError;
        Drop(handle, 0);
        return FileStatus::Ok;
    }

private:
    struct OpenFile {
        int fd = -1;
        bool written = false;
        // a written file: the directory (held open for the writer's turn), the name it is to take
        // the place of, and its own name until then
        int directory = -1;
        std::string name;
        std::string newVersion;
        uint8_t buffer[kReadBufferBytes];
        size_t next = 0;
        size_t filled = 0;
    };

    std::string PathOf(const std::string& name) const { return directory_ + "/" + name; }

    OpenFile* Find(int handle) {
        const auto it = open_.find(handle);
        return it == open_.end() ? nullptr : &it->second;
    }

    // The writer's turn, the checks on the name's old version, what a killed save left, and the
    // new version's file, made afresh under a name no one else has (never through a planted link).
    FileStatus StartNewVersion(OpenFile& file) {
        const Turn turn = TakeTurn(file.directory);
        if (turn == Turn::NotHad) return FileStatus::AccessDenied;

        mode_t mode = kNewFileMode;
        struct stat old {};
        if (::fstatat(file.directory, file.name.c_str(), &old, 0) == 0) {
            if (S_ISDIR(old.st_mode)) return FileStatus::AccessDenied;
            // Writable by the player as the system sees it, and not marked read-only for everyone
            // (which the system would let an administrator overwrite).
            if (::faccessat(file.directory, file.name.c_str(), W_OK, AT_EACCESS) != 0) return StatusOf(errno);
            if ((old.st_mode & 0222) == 0) return FileStatus::AccessDenied;
            mode = old.st_mode & kPermissionBits;
        } else if (errno != ENOENT) {
            return StatusOf(errno);
        }

        if (turn == Turn::Had) RemoveLeftovers(file.directory, file.name);

        for (int attempt = 0; attempt < kUniqueAttempts; ++attempt) {
            file.newVersion = file.name + "." + UniqueChars() + kNewVersionSuffix;
            constexpr int kFreshFile = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
            file.fd = OpenRetrying(file.directory, file.newVersion.c_str(), kFreshFile, kNewFileMode);
            if (file.fd >= 0) break;
            if (errno != EEXIST) return StatusOf(errno);
        }
        if (file.fd < 0) return FileStatus::DeviceError;
        if (mode != kNewFileMode && ::fchmod(file.fd, mode) != 0) return StatusOf(errno);
        return FileStatus::Ok;
    }

    // Writers of the directory, in any program, take turns; the turn ends when the directory is
    // let go, also when a program dies holding it. A file system without locks has no turns to
    // give: every save still writes a file of its own, so each stays whole.
    enum class Turn { Had, NoLocks, NotHad };
    static Turn TakeTurn(int directory) {
        const auto giveUp = std::chrono::steady_clock::now() + kLongestTurnWait;
        for (;;) {
            if (::flock(directory, LOCK_EX | LOCK_NB) == 0) return Turn::Had;
            if (errno == ENOLCK || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) return Turn::NoLocks;
            if (errno != EWOULDBLOCK && errno != EINTR) return Turn::NotHad;
            if (std::chrono::steady_clock::now() >= giveUp) return Turn::NotHad;
            std::this_thread::sleep_for(kTurnPoll);
        }
    }

    // New versions of the name that a killed save left: no live writer has one, since the turn is ours.
    static void RemoveLeftovers(int directory, const std::string& name) {
        const int listing = ::dup(directory);
        if (listing < 0) return;
        DIR* entries = ::fdopendir(listing);
        if (entries == nullptr) {
            ::close(listing);
            return;
        }
        ::rewinddir(entries);
        while (const dirent* entry = ::readdir(entries)) {
            if (IsNewVersionOf(entry->d_name, name)) ::unlinkat(directory, entry->d_name, 0);
        }
        ::closedir(entries);
    }

    // Lets the file go, a new version that never took its place with it; answers for error.
    FileStatus Drop(int handle, int error) {
        OpenFile& file = open_.at(handle);
        if (file.fd >= 0) ::close(file.fd);
        if (!file.newVersion.empty()) ::unlinkat(file.directory, file.newVersion.c_str(), 0);
        if (file.directory >= 0) ::close(file.directory);
        open_.erase(handle);
        return error == 0 ? FileStatus::Ok : StatusOf(error);
    }

    std::string directory_;
    std::map<int, OpenFile> open_;
    int nextHandle_ = 1;
};

}  // namespace

std::unique_ptr<HostFiles> MakeDirectoryFiles(const std::string& directory) {
    // A write beyond the player's file-size limit (ulimit -f) must fail as a write, as on a full
    // disk, instead of the system ending the game in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
    return std::make_unique<DirectoryFiles>(directory);
}
