#pragma once
// The open WAVE file: raw bytes at 64-bit positions, no buffering of writes, so what a write
// reports is what the file holds (short of the final sync, which Close does).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <atomic>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "wavemeta/little_endian.h"


// What the file layer did, for tests that count system reads and make a write fail part-way
// through a save. Several readers may count at once.
struct WaveFileProbe {
    std::atomic<uint64_t> reads{0};   // pread calls
    std::atomic<uint64_t> writes{0};  // pwrite calls
    // When not 0, the write call with this number (counted by `writes`) fails with ENOSPC.
    std::atomic<uint64_t> failWrite{0};
};
WaveFileProbe& FileProbe();

// For a thread that only opens, reads and closes files of its own: gives it a descriptor table of
// its own, holding only the standard input, output and error, so that its opens and closes do not
// wait on the lock that every other thread of the process takes for theirs. Its descriptors are then
// unseen by the other threads. False, and nothing changed, where the system cannot.
bool UseOwnDescriptorTable();

class WaveFile {
public:
    WaveFile() = default;
    ~WaveFile();
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    // Opens an existing regular file, for reading only or for reading and writing; never
    // creates or truncates. Refuses folders, pipes and devices (a pipe would block the caller);
    // for reading, a device that gives fewer bytes than a block (/dev/null) passes for a short
    // file. Opening for reading takes a lock shared with other readers, so that a save under way
    // (whose writer holds the file's lock alone) is seen whole or not at all, then reads the
    // file's head; Close releases it.
    bool Open(const std::string& path, bool readWrite);
    // Opens several files for reading, each as Open(paths[i], false) would, but each step (the
    // open, the readers' lock, the read of the head, the read at the end) made for all of them in
    // turn: a reader of many files then finds each step's code still at hand. Returns how many
    // of them, from the first, it took: a file under a save ends the batch unless it is the first,
    // so that its wait holds no other file. IsOpen tells which opened.
    static size_t OpenForReading(std::span<WaveFile* const> files, std::span<const std::string* const> paths);
    bool IsOpen() const { return m_fd >= 0; }
    bool IsWritable() const { return m_writable; }
    uint64_t Size() const { return m_size; }

    // Reads up to n bytes at pos; returns how many were read (fewer at the end of the file).
    // An I/O error other than the end of the file sets Failed().
    size_t ReadAt(uint64_t pos, void* buffer, size_t n);
    // The first place from pos on that may hold bytes other than zeros: holes are skipped; the end
    // of the file when only a hole follows, pos itself where the file system cannot tell.
    uint64_t DataFrom(uint64_t pos) const;
    // The bytes at pos, up to n (fewer at the end of the file), without a copy when a block read
    // already holds them. Valid until the next read of this file.
    std::string_view View(uint64_t pos, size_t n) {
        if (const char* cached = Cached(pos, n)) return {cached, n};
        return ViewUncached(pos, n);
    }
    // Little-endian numbers at pos; bytes beyond the end of the file count as FF.
    uint32_t ReadU32At(uint64_t pos) {
        uint8_t b[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        // A parse reads many numbers close together: most are in a block read already.
        if (const char* cached = Cached(pos, 4))
            std::memcpy(b, cached, 4);
        else
            ReadAt(pos, b, 4);
        return LoadU32(b);
    }
    uint16_t ReadU16At(uint64_t pos) {
        uint8_t b[2] = {0xFF, 0xFF};
        if (const char* cached = Cached(pos, 2))
            std::memcpy(b, cached, 2);
        else
            ReadAt(pos, b, 2);
        return LoadU16(b);
    }
    // Writes all n bytes at pos; false when any of them could not be written.
    bool WriteAt(uint64_t pos, const void* data, size_t n);
    // Makes sure the file can grow to size bytes without running out of space, reserving only
    // what it grows by and leaving its length as it is; a file system that cannot promise that is
    // taken at its word.
    bool Reserve(uint64_t size);
    // An exclusive lock against every other writer, in this process or another, waiting at most
    // `wait` for one that holds it; false with the reason when it could not be had. Once held, the
    // file is looked at afresh (its size, no cached bytes): another writer may have changed it
    // since the open. Close releases it.
    bool Lock(std::chrono::milliseconds wait);
    void Unlock();
    bool IsLocked() const { return m_locked; }
    // Whether path still names this open file, and not another one renamed over it (or none);
    // false with the reason in `why`.
    bool IsNamedBy(const std::string& path, std::string& why) const;
    // Cuts the file back to size bytes (used to undo a failed append).
    bool Truncate(uint64_t size);
    // Pushes written data to the device.
    bool Sync();
    // Syncs when the file was open for writing, then closes; false when either fails.
    bool Close();

    bool Failed() const { return m_failed; }
    const std::string& LastError() const { return m_lastError; }

    // Lets go of the buffer of a long view (a long list read whole), once nothing views it.
    void DropLargeBuffer() {
        if (m_large.capacity() > kKeptLarge) std::string().swap(m_large);
    }
    // Ends what the open for reading began: the lock it shared with other readers, when it took
    // one, goes, so that a record that stays open keeps no writer waiting.
    void EndRead();
    // How long a reader waits for a writer's save before it reads the file as it is.
    static constexpr std::chrono::milliseconds kReadLockWait{1000};

private:
    void NoteError(const char* what);
    void ShareWithReaders();
    bool TryShareWithReaders();
    size_t ReadUncached(uint64_t pos, char* out, size_t n);
    std::string_view ViewUncached(uint64_t pos, size_t n);
    // The n bytes at pos when a cached block holds them all, else null.
    const char* Cached(uint64_t pos, size_t n) const {
        if (m_head.Holds(pos, n)) return m_head.bytes.get() + pos;
        if (m_block.Holds(pos, n)) return m_block.bytes.get() + (pos - m_block.pos);
        return nullptr;
    }

    // Blocks read ahead: a parse reads many small headers close together, and each should not
    // cost a system call.
    static constexpr size_t kBlock = 4096;
    static constexpr size_t kHeadRead = 1024;  // of the head block, at the open for reading
    static constexpr size_t kKeptLarge = size_t(1) << 20;
    // Its buffer is allocated once and kept from file to file.
    struct CachedBlock {
        std::unique_ptr<char[]> bytes;
        uint64_t pos = 0;
        size_t size = 0;  // 0 when it holds nothing
        bool Holds(uint64_t at, size_t n) const { return size && at >= pos && at + n <= pos + size; }
    };
    // A file open for reading learns its size from the reads a parse makes first, where they
    // show it, instead of asking the system: on a run over many files that call is a fifth of
    // the cost.
    // kAtTheEnd: the head could not tell it, the bytes at the declared end may.
    enum class SizeFound { kKnown, kUnknown, kFailed, kAtTheEnd };
    SizeFound ReadHeadForSize();
    SizeFound ReadEndForSize();
    SizeFound m_found = SizeFound::kUnknown;  // between the steps of OpenForReading
    void BeginOpen();
    // The descriptor, or -1 with the reason noted.
    int OpenDescriptor(const std::string& path, bool readWrite);
    // Takes fd as this file's once the system says it is a regular file (and, for writing, not
    // marked read-only), learning its size; else closes it and says why.
    bool Examine(int fd, bool readWrite);
    void FitCacheToSize();
    // One read of n <= kBlock bytes at pos into `block`, a short one taken as the file's end.
    ssize_t ReadOnce(uint64_t pos, size_t n, CachedBlock& block);
    static constexpr size_t kEndRead = 1024;
    static constexpr size_t kEndReadBefore = 768;  // of them before the declared end
    // Fills the block that serves a read of n < kBlock bytes at pos.
    const CachedBlock& BlockFor(uint64_t pos, size_t n);
    void DropCache() { m_head.size = m_block.size = 0; }
    CachedBlock m_head;   // the first block of the file
    CachedBlock m_block;  // the block last read elsewhere
    std::string m_large;  // a view's bytes when no block can hold them; kept from file to file

    int m_fd = -1;
    bool m_writable = false;
    bool m_failed = false;
    bool m_locked = false;
    bool m_readLocked = false;  // the lock shared with readers, from the open for reading to EndRead or Close
    uint64_t m_size = 0;
    std::string m_lastError;
};
