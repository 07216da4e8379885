#include "wavemeta/wave_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <span>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

WaveFileProbe& FileProbe() {
    static WaveFileProbe probe;
    return probe;
}

WaveFile::~WaveFile() {
    if (m_fd >= 0) ::close(m_fd);
}

void WaveFile::NoteError(const char* what) {
    m_failed = true;
    m_lastError = std::string(what) + ": " + std::strerror(errno);
}

bool UseOwnDescriptorTable() {
    // The table is copied, then closed from 3 up in the copy alone: a descriptor another thread
    // closes later must not stay open (and keep its locks) through this thread's copy.
    return syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_UNSHARE) == 0;
}

void WaveFile::BeginOpen() {
    if (m_fd >= 0) Close();
    m_readLocked = false;
    m_failed = false;
    m_lastError.clear();
    m_size = 0;
    DropCache();
}

int WaveFile::OpenDescriptor(const std::string& path, bool readWrite) {
    // O_NONBLOCK only so that opening a FIFO cannot hang; it is cleared once we know it is a file.
    const int flags = (readWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    // Reading the tags is not using the file: its access time stays, and each read is spared
    // the check. Only the file's owner may ask so; once refused, a run asks no more.
    static std::atomic<bool> noAccessTime{true};
    int fd;
    if (!readWrite && noAccessTime) {
        fd = ::open(path.c_str(), flags | O_NOATIME);
        if (fd < 0 && errno == EPERM) {
            noAccessTime = false;
            fd = ::open(path.c_str(), flags);
        }
    } else {
        fd = ::open(path.c_str(), flags);
    }
    if (fd < 0) NoteError("cannot open");
    return fd;
}

bool WaveFile::Open(const std::string& path, bool readWrite) {
    if (!readWrite) {
        WaveFile* const file = this;
        const std::string* const named = &path;
        OpenForReading({&file, 1}, {&named, 1});
        return IsOpen();
    }
    BeginOpen();
    const int fd = OpenDescriptor(path, true);
    return fd >= 0 && Examine(fd, true);
}

size_t WaveFile::OpenForReading(std::span<WaveFile* const> files, std::span<const std::string* const> paths) {
    for (size_t i = 0; i < files.size(); ++i) {
        files[i]->BeginOpen();
        files[i]->m_fd = files[i]->OpenDescriptor(*paths[i], false);
    }
    // Only a file before which none is held waits for a save under way: a file's wait must not
    // keep the writers of the others waiting. A later one that is being saved ends the batch.
    size_t count = files.size();
    bool holding = false;
    for (size_t i = 0; i < files.size(); ++i) {
        WaveFile* file = files[i];
        if (file->m_fd < 0) continue;
        if (holding && !file->TryShareWithReaders()) {
            count = i;
            break;
        }
        if (!holding) file->ShareWithReaders();
        holding = holding || file->m_readLocked;
    }
    for (size_t i = count; i < files.size(); ++i) files[i]->Close();
    files = files.first(count);
    for (WaveFile* file : files)
        if (file->m_fd >= 0) file->m_found = file->ReadHeadForSize();
    for (WaveFile* file : files)
        if (file->m_fd >= 0 && file->m_found == SizeFound::kAtTheEnd) file->m_found = file->ReadEndForSize();
    for (WaveFile* file : files) {
        if (file->m_fd < 0) continue;
        const int fd = file->m_fd;
        if (file->m_found == SizeFound::kFailed) {
            ::close(fd);
            file->m_fd = -1;
            file->DropCache();
        } else if (file->m_found != SizeFound::kKnown) {
            file->m_fd = -1;
            file->Examine(fd, false);
        }
    }
    return count;
}

bool WaveFile::Examine(int fd, bool readWrite) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        NoteError("cannot examine");
        ::close(fd);
        DropCache();
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        NoteError("not a regular file");
        DropCache();
        ::close(fd);
        return false;
    }
    // A file marked read-only is not written, even by a user whom the system would let.
    if (readWrite && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        errno = EACCES;
        NoteError("write-protected");
        ::close(fd);
        return false;
    }
    // O_NONBLOCK stays: it means nothing for a regular file, and clearing it costs two calls.
    m_fd = fd;
    m_writable = readWrite;
    m_size = uint64_t(st.st_size);
    FitCacheToSize();
    return true;
}

uint64_t WaveFile::DataFrom(uint64_t pos) const {
    if (pos >= m_size) return m_size;
    // Every read of ours is a pread: the offset this moves is never used.
    const off_t at = ::lseek(m_fd, off_t(pos), SEEK_DATA);
    if (at >= 0) return std::min(uint64_t(at), m_size);
    return errno == ENXIO ? m_size : pos;
}

void WaveFile::FitCacheToSize() {
    // Blocks read before the size was known hold nothing past it (a file that shrank meanwhile).
    for (CachedBlock* block : {&m_head, &m_block})
        if (block->size && block->pos + block->size > m_size)
            block->size = block->pos >= m_size ? 0 : size_t(m_size - block->pos);
}

ssize_t WaveFile::ReadOnce(uint64_t pos, size_t n, CachedBlock& block) {
    if (!block.bytes) block.bytes = std::make_unique_for_overwrite<char[]>(kBlock);
    ssize_t got;
    do {
        ++FileProbe().reads;
        got = ::pread(m_fd, block.bytes.get(), n, off_t(pos));
    } while (got < 0 && errno == EINTR);
    block.pos = pos;
    block.size = got < 0 ? 0 : size_t(got);
    return got;
}

WaveFile::SizeFound WaveFile::ReadHeadForSize() {
    // The head, which every parse reads first: the headers of the common layouts (a format, a
    // bext chunk, the audio's header) lie in its first kHeadRead bytes, and copying more is most
    // of the read's cost; the rest of the block is read when a header beyond them is. A folder or
    // a pipe shows here, as a failed read.
    if (ReadOnce(0, kHeadRead, m_head) < 0) {
        if (errno == ESPIPE || errno == ENXIO) errno = EINVAL;
        NoteError(errno == EISDIR || errno == EINVAL ? "not a regular file" : "cannot read");
        return SizeFound::kFailed;
    }
    // A regular file's read comes back short only at its end.
    if (m_head.size < kHeadRead) {
        m_size = m_head.size;
        return SizeFound::kKnown;
    }
    // The bytes around the declared end of the RIFF data: short when the file ends there, as
    // nearly every file does, or a little later (a trailer, a size a few bytes off), and they hold
    // the list of a file tagged at the end. Fewer than a block, as copying them is most of the
    // read's cost. A size of 0 or FFFFFFFF is a pipe's and declares nothing.
    const char* head = m_head.bytes.get();
    const uint32_t riffSize = LoadU32(head + 4);
    const uint64_t declaredEnd = uint64_t(riffSize) + 8;
    if (std::memcmp(head, "RIFF", 4) != 0 || riffSize == 0 || riffSize == 0xFFFFFFFF) return SizeFound::kUnknown;
    // A file that ends within the block: the whole block, which is then all of it.
    if (declaredEnd < kBlock) {
        if (ReadOnce(0, kBlock, m_head) < 0) return SizeFound::kUnknown;
        if (m_head.size == kBlock) return SizeFound::kUnknown;
        m_size = m_head.size;
        return SizeFound::kKnown;
    }
    return SizeFound::kAtTheEnd;
}

WaveFile::SizeFound WaveFile::ReadEndForSize() {
    const uint64_t start = uint64_t(LoadU32(m_head.bytes.get() + 4)) + 8 - kEndReadBefore;
    const ssize_t got = ReadOnce(start, kEndRead, m_block);
    if (got > 0 && size_t(got) < kEndRead) {
        m_size = start + uint64_t(got);
        FitCacheToSize();
        return SizeFound::kKnown;
    }
    return SizeFound::kUnknown;
}

const WaveFile::CachedBlock& WaveFile::BlockFor(uint64_t pos, size_t n) {
    // The head of the file (RIFF header, format, often the list) has a block of its own, so that
    // going back to it after a chunk far away costs nothing.
    const bool head = pos + n <= kBlock;
    CachedBlock& block = head ? m_head : m_block;
    if (!block.Holds(pos, n)) {
        if (!block.bytes) block.bytes = std::make_unique_for_overwrite<char[]>(kBlock);
        block.pos = head ? 0 : pos;
        block.size = ReadUncached(block.pos, block.bytes.get(), kBlock);
    }
    return block;
}

size_t WaveFile::ReadAt(uint64_t pos, void* buffer, size_t n) {
    if (m_fd < 0 || pos >= m_size) return 0;
    auto* out = static_cast<char*>(buffer);
    if (n >= kBlock) return ReadUncached(pos, out, n);
    const CachedBlock& block = BlockFor(pos, n);
    const uint64_t skip = pos - block.pos;
    const size_t got = skip >= block.size ? 0 : std::min<size_t>(n, block.size - skip);
    std::memcpy(out, block.bytes.get() + skip, got);
    return got;
}

std::string_view WaveFile::ViewUncached(uint64_t pos, size_t n) {
    if (m_fd < 0 || pos >= m_size) return {};
    n = size_t(std::min<uint64_t>(n, m_size - pos));
    if (n < kBlock) {
        const CachedBlock& block = BlockFor(pos, n);
        const uint64_t skip = pos - block.pos;
        if (skip >= block.size) return {};
        return {block.bytes.get() + skip, std::min<size_t>(n, block.size - skip)};
    }
    m_large.resize(n);
    m_large.resize(ReadUncached(pos, m_large.data(), n));
    return m_large;
}

size_t WaveFile::ReadUncached(uint64_t pos, char* out, size_t n) {
    // No read past the size the file had when it was opened: a short read at the end would
    // otherwise cost a second call that returns nothing.
    if (pos >= m_size) return 0;
    n = size_t(std::min<uint64_t>(n, m_size - pos));
    size_t done = 0;
    while (done < n) {
        ++FileProbe().reads;
        const ssize_t got = ::pread(m_fd, out + done, n - done, off_t(pos + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            NoteError("cannot read");
            break;
        }
        if (got == 0) break;
        done += size_t(got);
    }
    return done;
}

bool WaveFile::WriteAt(uint64_t pos, const void* data, size_t n) {
    if (m_fd < 0 || !m_writable) return false;
    DropCache();
    size_t done = 0;
    const auto* in = static_cast<const char*>(data);
    while (done < n) {
        WaveFileProbe& probe = FileProbe();
        if (++probe.writes == probe.failWrite) {
            errno = ENOSPC;
            NoteError("cannot write");
            return false;
        }
        const ssize_t put = ::pwrite(m_fd, in + done, n - done, off_t(pos + done));
        if (put < 0) {
            if (errno == EINTR) continue;
            NoteError("cannot write");
            return false;
        }
        done += size_t(put);
    }
    if (pos + n > m_size) m_size = pos + n;
    return true;
}

bool WaveFile::Reserve(uint64_t size) {
    if (m_fd < 0 || !m_writable) return false;
    if (size <= m_size) return true;
#ifdef __linux__
    // Only the new part, and the length unchanged, so that a save refused later leaves the file as it
    // was. Not posix_fallocate: where the file system cannot reserve, it writes every block.
    if (::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, off_t(m_size), off_t(size - m_size)) == 0) return true;
    if (errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return true;
    NoteError("no room to grow the file");
    return false;
#else
    return true;
#endif
}

bool WaveFile::IsNamedBy(const std::string& path, std::string& why) const {
    struct stat open {}, named {};
    if (m_fd < 0 || ::fstat(m_fd, &open) != 0) {
        why = "the file is not open";
        return false;
    }
    if (::stat(path.c_str(), &named) != 0) {
        why = std::string("the file is gone from its folder: ") + std::strerror(errno);
        return false;
    }
    if (open.st_dev != named.st_dev || open.st_ino != named.st_ino) {
        why = "another file has taken its name since it was opened";
        return false;
    }
    return true;
}

bool WaveFile::TryShareWithReaders() {
    // Taken, not only asked about: a writer that came between the question and the reads would
    // not be waited for. It costs one call, and its release comes with the close.
    m_readLocked = ::flock(m_fd, LOCK_SH | LOCK_NB) == 0;
    return m_readLocked;
}

void WaveFile::ShareWithReaders() {
    if (TryShareWithReaders()) return;
    constexpr auto kPause = std::chrono::milliseconds(1);
    const auto deadline = std::chrono::steady_clock::now() + kReadLockWait;
    // Not a lock to refuse a file for: where a writer keeps the file past the wait, or the file
    // system has no locks, the file is read as it is.
    for (;;) {
        if (errno != EINTR) {
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return;
            std::this_thread::sleep_for(kPause);
        }
        if (::flock(m_fd, LOCK_SH | LOCK_NB) == 0) break;
    }
    m_readLocked = true;
}

void WaveFile::EndRead() {
    if (m_fd < 0 || !m_readLocked) return;
    ::flock(m_fd, LOCK_UN);
    m_readLocked = false;
}

bool WaveFile::Lock(std::chrono::milliseconds wait) {
    if (m_fd < 0 || !m_writable) return false;
    if (m_locked) return true;
    // There is no timed wait for a lock: try, and sleep a little between tries. A save takes
    // milliseconds, so a waiter loses little; a reader's parse takes microseconds, so a writer that
    // meets only readers tries again soon.
    constexpr auto kPause = std::chrono::milliseconds(5);
    constexpr auto kReaderPause = std::chrono::microseconds(100);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // flock, the lock of the open file description, not of the process: two records of one
        // process exclude each other too, and closing another descriptor of the file does not drop
        // it. Readers take it too, shared: a cheaper call than a byte-range lock, for them and at
        // their close.
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            NoteError("cannot lock the file");
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(wait).count();
            char text[96];
            std::snprintf(text, sizeof text, "another program is saving the file (gave up after %g s)", seconds);
            m_lastError = text;
            return false;
        }
        // Whether only readers hold it: then a shared lock is had, and turned into the writer's at
        // once. Where that fails the shared one goes too, so that a waiting writer holds nothing.
        if (::flock(m_fd, LOCK_SH | LOCK_NB) == 0) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) break;
            ::flock(m_fd, LOCK_UN);
            std::this_thread::sleep_for(kReaderPause);
        } else {
            std::this_thread::sleep_for(kPause);
        }
    }
    m_locked = true;
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        NoteError("cannot examine");
        Unlock();
        return false;
    }
    m_size = uint64_t(st.st_size);
    DropCache();
    return true;
}

void WaveFile::Unlock() {
    if (m_fd < 0 || !m_locked) return;
    ::flock(m_fd, LOCK_UN);
    m_locked = false;
}

bool WaveFile::Truncate(uint64_t size) {
    if (m_fd < 0 || !m_writable) return false;
    DropCache();
    if (::ftruncate(m_fd, off_t(size)) != 0) {
        NoteError("cannot truncate");
        return false;
    }
    m_size = size;
    return true;
}

bool WaveFile::Sync() {
    if (m_fd < 0) return false;
    if (::fsync(m_fd) != 0) {
        NoteError("cannot sync");
        return false;
    }
    return true;
}

bool WaveFile::Close() {
    if (m_fd < 0) return false;
    bool ok = !m_writable || Sync();
    if (::close(m_fd) != 0) {
        NoteError("cannot close");
        ok = false;
    }
    m_fd = -1;
    m_writable = false;
    m_locked = false;
    m_readLocked = false;
    DropCache();
    // The buffer of a rare long sub-chunk is not kept for the files that follow.
    if (m_large.capacity() > kKeptLarge) std::string().swap(m_large);
    return ok;
}
