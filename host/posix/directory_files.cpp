// The saved-game slots as real files in one directory of the machine, through POSIX calls. A file
// written by the game is a new version beside the old one, under a name of its own, and takes the
// old one's place in one rename once it is whole and on disk; writers of the directory take turns.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "host/posix/directory_files.h"

namespace {

constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kPermissionBits = 0777;
constexpr size_t kReadBufferBytes = 4096;  // numbers are read a byte at a time

// A save holds its turn for the fraction of a second its writes take (paced as the player sees
// them); a writer that holds it far longer is stuck, and waiting on would stop this game too.
constexpr auto kLongestTurnWait = std::chrono::seconds(2);
constexpr auto kTurnPoll = std::chrono::milliseconds(10);

constexpr mode_t kLockMode = 0600;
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

// A new version of the name, found again by its shape when a killed save left it.
bool IsNewVersionOf(const std::string& entry, const std::string& name) {
    const std::string prefix = name + kNewVersionMark;
    return entry.size() == prefix.size() + kUniqueChars && entry.compare(0, prefix.size(), prefix) == 0;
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

// A folder's path made absolute against the current one, so that it can be looked up again after
// the current folder itself was deleted; empty when the current folder has no path.
std::string AbsolutePath(const std::string& directory) {
    if (!directory.empty() && directory[0] == '/') return directory;
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return "";
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data()) + "/" + directory;
}

// The access ACL rides in this attribute (libacl keeps it there too); with one, the mode's group
// bits are the ACL's mask, and a file given the mode alone gives its group what the mask allows.
constexpr const char* kAclAttribute = "system.posix_acl_access";

// One extended attribute's value, or false with errno.
bool ReadAttribute(const std::string& path, const char* name, std::string& value) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<size_t>(size));
        const ssize_t got = ::getxattr(path.c_str(), name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;  // ERANGE: it grew meanwhile
    }
    return false;
}

// The names of a file's extended attributes, or false with errno.
bool AttributeNames(const std::string& path, std::vector<std::string>& names) {
    std::string list;
    for (int attempt = 0;; ++attempt) {
        const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
        if (size < 0) return false;
        list.resize(static_cast<size_t>(size));
        const ssize_t got = ::listxattr(path.c_str(), list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<size_t>(got));
            break;
        }
        if (errno != ERANGE || attempt == 3) return false;
    }
    for (size_t at = 0; at < list.size();) {
        const size_t end = list.find('\0', at);
        names.push_back(list.substr(at, end - at));
        at = end == std::string::npos ? list.size() : end + 1;
    }
    return true;
}

// The old version's extended attributes on the new one, its ACL among them, and no ACL it did not
// have (a folder's default ACL gives a new file one): the new version grants nobody more than
// the old one did. The ACL must come over; an attribute only the system may set (trusted.*, a
// security label) is left to the system.
int CopyAttributes(const std::string& oldPath, int fd) {
    std::vector<std::string> names;
    if (!AttributeNames(oldPath, names) && errno != ENOTSUP) return errno;
    bool acl = false;
    for (const std::string& name : names) {
        const bool isAcl = name == kAclAttribute;
        std::string value;
        if (!ReadAttribute(oldPath, name.c_str(), value) ||
            ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) {
            if (isAcl) return errno;
            continue;
        }
        acl = acl || isAcl;
    }
    if (!acl && ::fremovexattr(fd, kAclAttribute) != 0 && errno != ENODATA && errno != ENOTSUP) return errno;
    return 0;
}

class DirectoryFiles : public HostFiles {
public:
    explicit DirectoryFiles(const std::string& directory)
        : path_(AbsolutePath(directory)), folder_(OpenRetrying(AT_FDCWD, directory.c_str(), kFolderFlags, 0)) {}
    DirectoryFiles(const DirectoryFiles&) = delete;
    DirectoryFiles& operator=(const DirectoryFiles&) = delete;

    ~DirectoryFiles() override {
        // A program that ends with a file half written leaves the old version as it was.
        while (!open_.empty()) Discard(open_.begin()->first);
        if (folder_ >= 0) ::close(folder_);
    }

    FileStatus Create(const std::string& name, int& handle) override {
        if (!PlainName(name)) return FileStatus::AccessDenied;
        if (!FindFolder()) return StatusOf(errno);
        // Opened for reading: the save lists the folder and syncs it.
        const int directory = OpenRetrying(folder_, ".", O_RDONLY | O_DIRECTORY, 0);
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
            if (file.lock >= 0) ::close(file.lock);
            ::close(directory);
            return status;
        }
        handle = nextHandle_++;
        open_[handle] = std::move(file);
        return FileStatus::Ok;
    }

    FileStatus Open(const std::string& name, int& handle) override {
        if (!PlainName(name)) return FileStatus::AccessDenied;
        if (!FindFolder()) return StatusOf(errno);
        // Not waiting: a FIFO opens at once without a writer, and is then refused below.
        const int fd = OpenRetrying(folder_, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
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
        // The slot holds the new game from the rename on: the save has happened, and says so. The
        // folder's sync makes it outlast a power cut; one that fails is tried once more, and a
        // second failure (a disk going bad) cannot take back the rename. EINVAL: a file system
        // whose folders have nothing to sync.
        if (::fsync(file->directory) != 0 && errno != EINVAL) ::fsync(file->directory);
        return Drop(handle, 0);
    }

    FileStatus Discard(int handle) override {
        if (Find(handle) == nullptr) return FileStatus::DeviceError;
        Drop(handle, 0);
        return FileStatus::Ok;
    }

private:
    // A handle that names the folder and no more: a load needs only to pass through it.
    static constexpr int kFolderFlags = O_PATH | O_DIRECTORY;

    struct OpenFile {
        int fd = -1;
        bool written = false;
        // a written file: the directory, the folder's lock (held for the writer's turn), the name
        // it is to take the place of, and its own name until then
        int directory = -1;
        int lock = -1;
        std::string name;
        std::string newVersion;
        uint8_t buffer[kReadBufferBytes];
        size_t next = 0;
        size_t filled = 0;
    };

    // The folder's handle, taken afresh when the folder's path has come to name another folder
    // (deleted and made again, as a sync tool does): the player's folder is the one of that name.
    // A folder moved away, its name now empty, keeps its handle. False with errno.
    bool FindFolder() {
        struct stat named {}, held {};
        const bool fresh = !path_.empty() && ::stat(path_.c_str(), &named) == 0 && S_ISDIR(named.st_mode) &&
                           (folder_ < 0 || ::fstat(folder_, &held) != 0 || held.st_dev != named.st_dev ||
                            held.st_ino != named.st_ino);
        if (fresh) {
            const int folder = OpenRetrying(AT_FDCWD, path_.c_str(), kFolderFlags, 0);
            if (folder >= 0) {
                if (folder_ >= 0) ::close(folder_);
                folder_ = folder;
            }
        }
        if (folder_ < 0) {
            // Never opened: the folder did not exist when the game started, nor does it now.
            errno = ENOENT;
            return false;
        }
        return true;
    }

    OpenFile* Find(int handle) {
        const auto it = open_.find(handle);
        return it == open_.end() ? nullptr : &it->second;
    }

    // The writer's turn, the checks on the name's old version, what a killed save left, and the
    // new version's file, made afresh under a name no one else has (never through a planted link),
    // with the old version's permissions, ACL and attributes.
    FileStatus StartNewVersion(OpenFile& file) {
        const Turn turn = TakeTurn(file.directory, file.lock);
        if (turn == Turn::NotHad) return FileStatus::AccessDenied;

        struct stat old {};
        const bool hadOld = ::fstatat(file.directory, file.name.c_str(), &old, 0) == 0;
        if (hadOld) {
            if (S_ISDIR(old.st_mode)) return FileStatus::AccessDenied;
            // Writable by the player as the system sees it, and not marked read-only for everyone
            // (which the system would let an administrator overwrite).
            if (::faccessat(file.directory, file.name.c_str(), W_OK, AT_EACCESS) != 0) return StatusOf(errno);
            if ((old.st_mode & 0222) == 0) return FileStatus::AccessDenied;
        } else if (errno != ENOENT) {
            return StatusOf(errno);
        }

        // A folder that lets nothing be removed (chattr +a) keeps what a failed save wrote: the
        // next save writes that file again instead of adding another.
        const std::string leftover = turn == Turn::Had ? RemoveLeftovers(file.directory, file.name) : "";
        if (!leftover.empty()) ReuseLeftover(file, leftover);

        for (int attempt = 0; file.fd < 0 && attempt < kUniqueAttempts; ++attempt) {
            file.newVersion = file.name + kNewVersionMark + UniqueChars();
            constexpr int kFreshFile = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
            file.fd = OpenRetrying(file.directory, file.newVersion.c_str(), kFreshFile, kNewFileMode);
            if (file.fd < 0 && errno != EEXIST) return StatusOf(errno);
        }
        if (file.fd < 0) return FileStatus::DeviceError;
        if (!hadOld) return FileStatus::Ok;  // a new slot: the player's umask (or the folder's ACL) decides
        // The ACL first: setting it sets the mode's bits as well, which the mode then keeps.
        const int error = CopyAttributes(AttributePath(file.directory, file.name), file.fd);
        if (error != 0) return StatusOf(error);
        if (::fchmod(file.fd, old.st_mode & kPermissionBits) != 0) return StatusOf(errno);
        return FileStatus::Ok;
    }

    // The old version's path for its attributes, through the folder's handle so that it is the
    // file of this folder even when the folder's name has moved; the folder's path without /proc.
    std::string AttributePath(int directory, const std::string& name) const {
        const std::string viaHandle = "/proc/self/fd/" + std::to_string(directory) + "/" + name;
        return ::access(viaHandle.c_str(), F_OK) == 0 || path_.empty() ? viaHandle : path_ + "/" + name;
    }

    // A leftover of the game's own, written again from its start: a regular file of the player's,
    // with no other name. Anything else is left alone, and a fresh file made instead.
    static void ReuseLeftover(OpenFile& file, const std::string& leftover) {
        const int fd = OpenRetrying(file.directory, leftover.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0);
        if (fd < 0) return;
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1 ||
            ::ftruncate(fd, 0) != 0) {
            ::close(fd);
            return;
        }
        file.fd = fd;
        file.newVersion = leftover;
    }

    // Writers of the directory, in any program, take turns on its lock file; the turn ends when
    // the lock is let go, also when a program dies holding it. Only a lock file of the player's
    // own (made 0600, opened for writing, never through a link) gives turns: one that anyone else
    // can open, anyone else could hold for ever. Without such a lock, or on a file system without
    // locks, there are no turns to give: every save still writes a file of its own, so each stays whole.
    enum class Turn { Had, NoLocks, NotHad };
    static Turn TakeTurn(int directory, int& lock) {
        constexpr int kLockFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
        lock = OpenRetrying(directory, kSavingLockName, kLockFlags, kLockMode);
        if (lock < 0) return Turn::NoLocks;  // the new version's file will meet the same trouble and tell
        struct stat info {};
        if (::fstat(lock, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
            ((info.st_mode & ~kLockMode & kPermissionBits) != 0 && ::fchmod(lock, kLockMode) != 0)) {
            ::close(std::exchange(lock, -1));
            return Turn::NoLocks;
        }
        const auto giveUp = std::chrono::steady_clock::now() + kLongestTurnWait;
        for (;;) {
            if (::flock(lock, LOCK_EX | LOCK_NB) == 0) return Turn::Had;
            if (errno == ENOLCK || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) return Turn::NoLocks;
            if (errno != EWOULDBLOCK && errno != EINTR) return Turn::NotHad;
            if (std::chrono::steady_clock::now() >= giveUp) return Turn::NotHad;
            std::this_thread::sleep_for(kTurnPoll);
        }
    }

    // New versions of the name that a killed save left: no live writer has one, since the turn is
    // ours. Only the player's regular files of the game's own naming go; the name of one that could
    // not be removed comes back, to be written again.
    static std::string RemoveLeftovers(int directory, const std::string& name) {
        std::string kept;
        const int listing = ::dup(directory);
        if (listing < 0) return kept;
        DIR* entries = ::fdopendir(listing);
        if (entries == nullptr) {
            ::close(listing);
            return kept;
        }
        ::rewinddir(entries);
        while (const dirent* entry = ::readdir(entries)) {
            if (!IsNewVersionOf(entry->d_name, name)) continue;
            struct stat info {};
            if (::fstatat(directory, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
                info.st_uid != ::geteuid())
                continue;
            if (::unlinkat(directory, entry->d_name, 0) != 0 && kept.empty()) kept = entry->d_name;
        }
        ::closedir(entries);
        return kept;
    }

    // Lets the file go, a new version that never took its place with it; answers for error.
    FileStatus Drop(int handle, int error) {
        OpenFile& file = open_.at(handle);
        if (file.fd >= 0) ::close(file.fd);
        if (!file.newVersion.empty()) ::unlinkat(file.directory, file.newVersion.c_str(), 0);
        if (file.lock >= 0) ::close(file.lock);
        if (file.directory >= 0) ::close(file.directory);
        open_.erase(handle);
        return error == 0 ? FileStatus::Ok : StatusOf(error);
    }

    const std::string path_;  // the folder's absolute path, to find it again; empty if it had none
    int folder_;               // the folder's handle, -1 while it cannot be found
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
