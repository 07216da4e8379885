/*
 * Drains the gathered bytes to standard output, resuming after short writes; the first error
 * sticks, and later output is dropped.
 */
#include "wavtag/standard_output.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

// The spare quarter (81920 bytes in all) lets a piece run past 65536 before EndPiece flushes,
// without growing.
StandardOutput::StandardOutput()
    : m_bytes(std::make_unique_for_overwrite<char[]>(kBatch + kBatch / 4)),
      m_capacity(kBatch + kBatch / 4),
      m_lineByLine(::isatty(STDOUT_FILENO)) {}

void StandardOutput::Grow(size_t more) {
    const size_t capacity = std::max(m_capacity * 2, m_used + more);
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    std::memcpy(bytes.get(), m_bytes.get(), m_used);
    // Frees the old block, so pointers from an earlier Room go stale.
    m_bytes = std::move(bytes);
    m_capacity = capacity;
}

bool StandardOutput::WriteAll(const char* bytes, size_t n) {
    size_t done = 0;
    // After a failure nothing more is written: what a reader gets stays a prefix of the output.
    while (m_error == 0 && done < n) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes + done, n - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // A zero return sets no errno; EIO keeps m_error non-zero.
            m_error = put < 0 ? errno : EIO;
            break;
        }
        done += size_t(put);
    }
    return m_error == 0;
}

void StandardOutput::WriteThrough(std::string_view bytes) {
    // Earlier bytes must leave first to keep the order.
    Flush();
    WriteAll(bytes.data(), bytes.size());
}

bool StandardOutput::Flush() {
    WriteAll(m_bytes.get(), m_used);
    // Emptied even after a failure, so the buffer stays reusable.
    m_used = 0;
    return m_error == 0;
}
