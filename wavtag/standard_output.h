#pragma once
// wavtag's standard output: gathered into large writes, with the first failure kept, so that a
// full disk or a closed reader does not pass for success.

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

class StandardOutput {
public:
    // A terminal gets each piece as it ends; anything else gets writes of about kBatch bytes.
    StandardOutput();
    ~StandardOutput() { Flush(); }
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    void Append(std::string_view bytes) {
        // A piece larger than a batch (a long tag) goes out as it is, not through the buffer.
        if (bytes.size() >= kBatch) return WriteThrough(bytes);
        if (bytes.size() > m_capacity - m_used) Grow(bytes.size());
        std::memcpy(m_bytes.get() + m_used, bytes.data(), bytes.size());
        m_used += bytes.size();
    }
    void Append(char c) {
        if (m_used == m_capacity) Grow(1);
        m_bytes[m_used++] = c;
    }
    // Room for n bytes at the end, which Added(n) then keeps: for pieces built in place.
    char* Room(size_t n) {
        if (n > m_capacity - m_used) Grow(n);
        return m_bytes.get() + m_used;
    }
    void Added(size_t n) { m_used += n; }
    // Ends a piece (one file's report): written now on a terminal, or when enough is gathered.
    void EndPiece() {
        if (m_lineByLine || m_used >= kBatch) Flush();
    }
    // Writes everything gathered; false when this or an earlier write failed.
    bool Flush();
    // The errno of the first failed write, or 0.
    int Error() const { return m_error; }

private:
    static constexpr size_t kBatch = size_t(1) << 16;
    void Grow(size_t more);
    void WriteThrough(std::string_view bytes);
    bool WriteAll(const char* bytes, size_t n);

    // Not zeroed: pages the output never reaches cost nothing.
    std::unique_ptr<char[]> m_bytes;
    size_t m_capacity = 0;
    size_t m_used = 0;
    bool m_lineByLine = false;
    int m_error = 0;
};
