// The floor under `wavtag FILE...`: for each file what no reader of its tags can do without,
// open, two reads (the head, and the list at the end) and close, and nothing printed.
// Usage: bench_read_floor FILE...

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    char head[4096];
    char list[4096];
    unsigned long bytes = 0;
    for (int i = 1; i < argc; ++i) {
        const int fd = ::open(argv[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            std::perror(argv[i]);
            return 1;
        }
        const ssize_t got = ::pread(fd, head, sizeof head, 0);
        // The second read goes where a list after the audio would stand; its offset is known
        // from the head without a call, so the floor asks for no size.
        const ssize_t more = ::pread(fd, list, sizeof list, got > 8 ? 4096 : 0);
        if (got < 0 || more < 0) {
            std::perror(argv[i]);
            return 1;
        }
        bytes += unsigned(got + more);
        ::close(fd);
    }
    // Printed, so that the reads cannot be taken for dead code.
    std::printf("%lu bytes read\n", bytes);
    return 0;
}
