// Slot files through POSIX calls: a name that could reach outside the directory is refused, reads
// are buffered, and a written file is synced to disk when it is closed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>

#include "host/directory_files.h"

namespace {

constexpr mode_t kNewFileMode = 0644;
constexpr size_t kReadBufferBytes = 4096;  // numbers are read a byte at a time

// Takes an errno value after a call has failed and never yields Ok: a code not listed, such as
// EIO, becomes DeviceError.
FileStatus StatusOf(int error) {
    switch (error) {
        case ENOENT:
            return FileStatus::NotFound;
        case EACCES:
        case EISDIR:
        case EROFS:
        case EPERM:
            return FileStatus::AccessDenied;
        case ENOSPC:
        case EDQUOT:
            return FileStatus::DiskFull;
        default:
            return FileStatus::DeviceError;
    }
}

// The game names only its own slots; anything that could reach outside the directory is refused.
bool PlainName(const std::string& name) {
    // A std::string can hold a zero byte, but c_str() would end the path there and name a
    // different file, so such a name is refused too.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Each handle stands for one open descriptor, used either for writing or for buffered reading,
// never both. The object owns the descriptors; a copy would close them a second time, hence the
// deleted copy operations.
class DirectoryFiles : public HostFiles {
public:
    explicit DirectoryFiles(std::string directory) : directory_(std::move(directory)) {}
    DirectoryFiles(const DirectoryFiles&) = delete;
    DirectoryFiles& operator=(const DirectoryFiles&) = delete;

    // Files still open are closed without the sync and error report that Close gives.
    ~DirectoryFiles() override {
        for (const auto& [handle, file] : open_) ::close(file.fd);
    }

    FileStatus Create(const std::string& name, int& handle) override {
        // O_TRUNC empties an existing file at the open, before the first Write.
        return OpenAs(name, O_WRONLY | O_CREAT | O_TRUNC, true, handle);
    }

    FileStatus Open(const std::string& name, int& handle) override {
        return OpenAs(name, O_RDONLY, false, handle);
    }

    FileStatus Write(int handle, const std::string& bytes) override {
        OpenFile* file = Find(handle);
        if (file == nullptr || !file->written) return FileStatus::DeviceError;
        size_t done = 0;
        // One write may take only part of the bytes: if 6 of 10 go out, the next call starts at
        // offset 6 with 4 left. After an error, the bytes already written stay in the file.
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
        // Both counts start at 0, so the first Read fills the buffer. A 5000-byte file comes in as
        // 4096 bytes, then 904, then 0, which is the end.
        if (file->next == file->filled) {
            ssize_t n;
            do {
                n = ::read(file->fd, file->buffer, sizeof file->buffer);
            } while (n < 0 && errno == EINTR);
            if (n < 0) return StatusOf(errno);
            file->next = 0;
            file->filled = static_cast<size_t>(n);
            if (n == 0) {
                // The end is reported as Ok with atEnd set, and byte keeps its old value.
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
        FileStatus status = FileStatus::Ok;
        // A failed sync does not skip the close below, and the first error is the one returned.
        if (file->written && ::fsync(file->fd) != 0) status = StatusOf(errno);
        if (::close(file->fd) != 0 && status == FileStatus::Ok) status = StatusOf(errno);
        // The handle is gone even when the status is a failure, so Close cannot be tried again on
        // it.
        open_.erase(handle);
        return status;
    }

    FileStatus Rename(const std::string& from, const std::string& to) override {
        if (!PlainName(from) || !PlainName(to)) return FileStatus::AccessDenied;
        // A file the player marked read-only is not to be replaced, though POSIX would let a rename do it.
        struct stat target {};
        // When stat fails, as for a target that does not exist yet, the rename goes ahead and
        // reports its own error.
        if (::stat(PathOf(to).c_str(), &target) == 0 && (target.st_mode & S_IWUSR) == 0)
            return FileStatus::AccessDenied;
        if (::rename(PathOf(from).c_str(), PathOf(to).c_str()) != 0) return StatusOf(errno);
        return FileStatus::Ok;
    }

    FileStatus Remove(const std::string& name) override {
        if (!PlainName(name)) return FileStatus::AccessDenied;
        if (::unlink(PathOf(name).c_str()) != 0) return StatusOf(errno);
        return FileStatus::Ok;
    }

private:
    struct OpenFile {
        int fd = -1;
        bool written = false;
        uint8_t buffer[kReadBufferBytes];
        // The bytes from next up to filled are read from the file but not yet handed out.
        size_t next = 0;
        size_t filled = 0;
    };

    std::string PathOf(const std::string& name) const { return directory_ + "/" + name; }

    OpenFile* Find(int handle) {
        const auto it = open_.find(handle);
        return it == open_.end() ? nullptr : &it->second;
    }

    FileStatus OpenAs(const std::string& name, int flags, bool written, int& handle) {
        if (!PlainName(name)) return FileStatus::AccessDenied;
        int fd;
        do {
            fd = ::open(PathOf(name).c_str(), flags | O_CLOEXEC, kNewFileMode);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return StatusOf(errno);
        // A directory opens for reading on Linux, but it is no saved game.
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            // close may change errno, so the fstat error is kept first.
            const int error = errno;
            ::close(fd);
            return StatusOf(error);
        }
        if (S_ISDIR(info.st_mode)) {
            ::close(fd);
            return FileStatus::AccessDenied;
        }
        // Handles count up and are not reused after Close, so an old one finds nothing instead of
        // another file. The caller's handle is set only on success.
        handle = nextHandle_++;
        OpenFile& file = open_[handle];
        file.fd = fd;
        file.written = written;
        return FileStatus::Ok;
    }

    std::string directory_;
    // Map entries stay in place as others come and go, so a pointer from Find holds until its own
    // entry is erased.
    std::map<int, OpenFile> open_;
    int nextHandle_ = 1;
};

}  // namespace

std::unique_ptr<HostFiles> MakeDirectoryFiles(const std::string& directory) {
    return std::make_unique<DirectoryFiles>(directory);
}
