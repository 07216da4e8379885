#include "platform/text_file.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/path_name.h"

namespace {

// Closes a descriptor when it goes out of scope; Release hands it over for a checked close.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // a full disk, a size limit, an I/O error
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Where a write to `path` really lands: through a symbolic link to its target, as a plain
// write would, so that the rename replaces the target and not the link.
std::string ResolvedTarget(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

std::string FolderOf(const std::string& path) {
    const std::string folder = GetFolderPart(path);
    return folder.empty() ? "." : folder;
}

// The new file of a save is ".NAME.new-PID-N" beside the target.
std::string TempPrefix(const std::string& target) { return "." + GetFileNamePart(target) + ".new-"; }

// The process of a leftover's name, or 0 when the name is none of ours.
pid_t LeftoverPid(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return 0;
    name.remove_prefix(prefix.size());
    const size_t dash = name.find('-');
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digits(name.substr(0, dash)) || !digits(name.substr(dash + 1)) || dash > 9)
        return 0;
    return pid_t(std::stol(std::string(name.substr(0, dash))));
}

// A save killed between its write and its rename leaves its new file behind. Those of a process
// that is gone (or of this one: it has no save under way) are removed; another running player's
// may be its save in progress.
void RemoveLeftovers(const std::string& target) {
    const std::string prefix = TempPrefix(target);
    const std::string folder = FolderOf(target);
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t pid = LeftoverPid(entry->d_name, prefix);
        if (pid <= 0) continue;
        const bool gone = pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
        if (gone) ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}

// A name of our own beside the target; O_EXCL makes sure no other file is taken over.
Fd CreateTempBeside(const std::string& target, mode_t mode, std::string& tempPath) {
    static unsigned counter = 0;
    const std::string folder = GetFolderPart(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + TempPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return Fd(fd);
    }
    return Fd(-1);
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path) {
    // Not even opened unless it is a regular file: opening a device may do something.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return std::nullopt;
    // Without O_NONBLOCK, opening a FIFO (one put in the file's place since) waits for a writer
    // that may never come.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) return std::nullopt;
    struct stat info {};
    // Only a regular file is a data file: a folder, a FIFO or a device (whose reads may never end)
    // is one that cannot be read.
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // A read error is no end of the data: half a file read would be half a file saved.
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    return bytes;
}

bool CreateEmptyFile(const std::string& path) {
    // Only a file that is not there: one that exists but could not be read keeps its content.
    Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    return fd.Get() >= 0;
}

namespace {

// Over the old content, in place: for a folder that takes no new file. Written over first and cut
// to size after, so that a content no longer than the old one needs no new room on the disk.
bool OverwriteInPlace(const std::string& target, std::string_view bytes) {
    Fd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.Get() < 0) return false;
    bool ok = WriteAll(fd.Get(), bytes) && ::ftruncate(fd.Get(), off_t(bytes.size())) == 0 && ::fsync(fd.Get()) == 0;
    return ::close(fd.Release()) == 0 && ok;
}

}  // namespace

bool ReplaceFileBytes(const std::string& path, std::string_view bytes) {
    const std::string target = ResolvedTarget(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A file that may not be written keeps its content, as opening it for writing would fail.
    if (exists && ::access(target.c_str(), W_OK) != 0) return false;

    // Created with no more rights than the old file had; the umask may take some away, so the
    // exact mode and the owner are copied after, where the file system allows it.
    const bool keepMode = exists && S_ISREG(old.st_mode);
    RemoveLeftovers(target);
    std::string tempPath;
    Fd fd = CreateTempBeside(target, keepMode ? old.st_mode & 0777 : 0666, tempPath);
    if (fd.Get() < 0) {
        // A writable file in a folder the user may not write: no new file can go beside it, and
        // the file itself is written as a plain save would, without the crash guard.
        const bool folderRefuses = errno == EACCES || errno == EPERM;
        return keepMode && folderRefuses && OverwriteInPlace(target, bytes);
    }
    if (keepMode) {
        [[maybe_unused]] const int moded = ::fchmod(fd.Get(), old.st_mode & 07777);
        [[maybe_unused]] const int owned = ::fchown(fd.Get(), old.st_uid, old.st_gid);  // root only
    }
    bool ok = WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
    ok = ::close(fd.Release()) == 0 && ok;
    ok = ok && ::rename(tempPath.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    // The rename is done and the old content gone, so a failure here cannot be undone and is not
    // one; some file systems cannot sync a folder at all.
    Fd folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0) ::fsync(folder.Get());
    return true;
}
