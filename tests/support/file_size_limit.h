#pragma once
// A full disk, as far as one process can tell: while a FileSizeLimit lives, a write that would
// make any file longer than the limit fails with EFBIG. It works for root too, which no
// permission trick does.

#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit {
public:
    // Throws std::runtime_error when the limit cannot be set.
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

}  // namespace testsupport
