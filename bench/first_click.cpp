// Start-up as a user meets it, on a real X display with a window manager: each program is started,
// a click (XTest) is sent the moment the window manager maps its window, and the time runs until
// that window is gone. The programs are run in turn, round after round, so that a drifting load
// skews none of them. Prints one CSV row per run and the medians.
// Usage: bench_first_click ROUNDS CSV X Y [--cold] NAME DIR CMD... [-- NAME DIR CMD...]...
//   X Y    where the click goes, in pixels from the window's top-left corner
//   --cold the page cache is dropped before every run (root only); otherwise a first round
//          that warms the caches is not counted
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Program {
    std::string name, dir;
    std::vector<std::string> command;
};

struct Run {
    double mapped = 0, gone = 0, exited = 0;  // ms from the start
};

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

bool DropCaches() {
    sync();
    std::ofstream drop("/proc/sys/vm/drop_caches");
    drop << "3\n";
    return bool(drop.flush());
}

// The next event within `until` (a NowMs time); false at the deadline.
bool NextEvent(Display* display, XEvent* event, double until) {
    while (!XPending(display)) {
        const double left = until - NowMs();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, int(left) + 1);
    }
    XNextEvent(display, event);
    return true;
}

bool RunOnce(Display* display, const Program& program, int x, int y, Run& run) {
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);  // drop what came before

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, program.dir.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& arg : program.command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const double start = NowMs();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "bench_first_click: cannot start %s: %s\n", argv[0], std::strerror(spawned));
        return false;
    }
    const double deadline = start + 30000;
    XEvent event;
    Window frame = 0;
    while (!frame) {
        if (!NextEvent(display, &event, deadline)) break;
        // The window manager maps the frame it put the program's window in: a child of the root.
        if (event.type == MapNotify && event.xmap.event == root) frame = event.xmap.window;
    }
    bool ok = frame != 0;
    if (ok) {
        run.mapped = NowMs() - start;
        int fx = 0, fy = 0;
        Window child;
        XTranslateCoordinates(display, frame, root, 0, 0, &fx, &fy, &child);
        XTestFakeMotionEvent(display, -1, fx + x, fy + y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        bool gone = false;
        while (!gone && NextEvent(display, &event, deadline))
            gone = (event.type == UnmapNotify && event.xunmap.window == frame) ||
                   (event.type == DestroyNotify && event.xdestroywindow.window == frame);
        run.gone = NowMs() - start;
        ok = gone;
    }
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (NowMs() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ok = false;
            break;
        }
        usleep(200);
    }
    run.exited = NowMs() - start;
    if (!ok) std::fprintf(stderr, "bench_first_click: %s did not close on the click\n", program.name.c_str());
    return ok;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr, "usage: %s ROUNDS CSV X Y [--cold] NAME DIR CMD... [-- NAME DIR CMD...]...\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const std::string csv = argv[2];
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    int at = 5;
    const bool cold = std::string(argv[at]) == "--cold";
    if (cold) ++at;
    std::vector<Program> programs;
    while (at < argc) {
        Program program;
        program.name = argv[at++];
        if (at < argc) program.dir = argv[at++];
        while (at < argc && std::string(argv[at]) != "--") program.command.push_back(argv[at++]);
        if (at < argc) ++at;
        if (program.command.empty()) {
            std::fprintf(stderr, "bench_first_click: %s has no command\n", program.name.c_str());
            return 2;
        }
        programs.push_back(program);
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_first_click: no X display\n");
        return 2;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "bench_first_click: the X server has no XTest\n");
        return 2;
    }
    std::FILE* out = std::fopen(csv.c_str(), "w");
    if (!out) return 2;
    std::fprintf(out, "name,round,mapped_ms,gone_ms,exited_ms\n");
    std::map<std::string, std::vector<Run>> runs;
    for (int round = cold ? 1 : 0; round <= rounds; ++round) {
        for (const Program& program : programs) {
            if (cold && !DropCaches()) {
                std::fprintf(stderr, "bench_first_click: cannot drop the page cache (root only)\n");
                return 2;
            }
            Run run;
            if (!RunOnce(display, program, x, y, run)) return 1;
            std::fprintf(out, "%s,%d,%.1f,%.1f,%.1f\n", program.name.c_str(), round, run.mapped, run.gone, run.exited);
            if (round > 0) runs[program.name].push_back(run);
            usleep(100000);  // let the window manager settle between runs
        }
    }
    std::fclose(out);
    for (const Program& program : programs) {
        std::vector<double> mapped, gone, exited;
        for (const Run& run : runs[program.name]) {
            mapped.push_back(run.mapped);
            gone.push_back(run.gone);
            exited.push_back(run.exited);
        }
        std::printf("%-12s gone %7.1f ms (mapped %6.1f, exited %7.1f; median of %zu%s)\n", program.name.c_str(),
                    Median(gone), Median(mapped), Median(exited), gone.size(), cold ? ", cold caches" : "");
    }
    XCloseDisplay(display);
    return 0;
}
