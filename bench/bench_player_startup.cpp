// How soon the player answers its first click with a 10,000-track album: from the moment the
// process is started to the moment a click on Play has lit it, with the album loaded, the titles
// built, the media window made and the first track opened. Median of several starts.
// Usage: bench_player_startup [TRACKS [ROUNDS]]       (runs itself as the started player)
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/media/media_engine.h"
#include "player/player_app.h"
#include "player/res/resource_ids.h"
#include "player/window/player_dlg.h"
#include "wav_corpus.h"

extern char** environ;

namespace {

int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The started player: prints the milliseconds from `startedNs` to the answered click.
int Player(int argc, char** argv, int64_t startedNs) {
    QApplication app(argc, argv);
    PreloadMediaEngine();  // as the player's InitInstance does
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QDir::currentPath() + "/profile");
    CPlayerApp player;
    player.SetRegistryKey("Hollowmere");
    CPlayerDlg dlg;
    player.m_pMainWnd = &dlg;
    dlg.Create();
    QTimer::singleShot(0, [&] {
        qobject_cast<QAbstractButton*>(dlg.GetDlgItem(IDC_PLAY)->Widget())->click();
        if (!dlg.Button(IDC_PLAY).IsLit()) std::exit(1);
        std::printf("%.1f %d\n", double(NowNs() - startedNs) / 1e6, dlg.TrackChooser().GetTitleCount());
        std::fflush(stdout);
        std::_Exit(0);
    });
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--player") {
        char* args[] = {argv[0], nullptr};
        int one = 1;
        return Player(one, args, std::strtoll(argv[2], nullptr, 10));
    }
    if (!getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const size_t tracks = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    benchwav::TempDir dir;
    const std::vector<std::string> paths = benchwav::WriteCollection(dir.Path() / "music", tracks);
    std::string album;
    for (const std::string& path : paths) album += path + "\r\n";
    benchwav::WriteFile(dir.Path() / "default.alb", album);
    benchwav::WriteFile(dir.Path() / "default.dic", "");
    std::filesystem::current_path(dir.Path());

    std::vector<double> times;
    for (int round = 0; round <= rounds; ++round) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return 2;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        const std::string started = std::to_string(NowNs());
        char* args[] = {argv[0], const_cast<char*>("--player"), const_cast<char*>(started.c_str()),
                        const_cast<char*>("x"), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, args, environ) != 0) return 2;
        close(pipeFds[1]);
        char line[128] = {};
        const ssize_t n = read(pipeFds[0], line, sizeof line - 1);
        close(pipeFds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        double ms = 0;
        int titles = 0;
        if (n <= 0 || std::sscanf(line, "%lf %d", &ms, &titles) != 2 || titles != int(tracks)) {
            std::fprintf(stderr, "bench_player_startup: the player did not answer (%s)\n", line);
            return 1;
        }
        if (round > 0) times.push_back(ms);  // the first start warms the caches
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("First click answered, %zu-track album, %s (median of %d starts): %.1f ms (min %.1f, max %.1f)\n",
                tracks, getenv("DISPLAY") ? "X display" : "offscreen", rounds, median, times.front(), times.back());
    std::printf("  target: at most 300 ms\n");
    return median <= 300 ? 0 : 1;
}
