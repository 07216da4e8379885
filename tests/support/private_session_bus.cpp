#include "private_session_bus.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace testsupport {

namespace {

std::string FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path && *path ? path : "/usr/bin:/bin";
    while (true) {
        const size_t colon = rest.find(':');
        std::string candidate(rest.substr(0, colon));
        candidate.append("/").append(program);
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string_view::npos) return {};
        rest.remove_prefix(colon + 1);
    }
}

}  // namespace

PrivateSessionBus::PrivateSessionBus() {
    const std::string daemon = FindOnPath("dbus-daemon");
    if (daemon.empty()) {
        m_error = "dbus-daemon is not on PATH (scripts/deps.sh test installs it)";
        return;
    }
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        m_error = "no pipe for dbus-daemon";
        return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // The daemon is ours and ends with us, even when a test aborts: a death test's child
        // makes a bus of its own and never gets to stop it. It holds none of our descriptors
        // either (a death test reads its verdict from a pipe until every writer has gone).
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(out[1], 3);
        syscall(SYS_close_range, 4U, ~0U, 0U);
        execl(daemon.c_str(), "dbus-daemon", "--session", "--nofork", "--print-address=3", nullptr);
        _exit(127);
    }
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        m_error = "cannot fork for dbus-daemon";
        return;
    }
    m_pid = pid;
    std::string address;
    pollfd ready{out[0], POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, 10000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') address += c;
    close(out[0]);
    if (address.empty()) {
        m_error = "dbus-daemon told no address";
        return;
    }
    m_address = address;
    setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
}

PrivateSessionBus::~PrivateSessionBus() {
    if (m_pid <= 0) return;
    kill(pid_t(m_pid), SIGTERM);
    while (waitpid(pid_t(m_pid), nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace testsupport
