// RebuildTitles over a 10,000-track album of WAVE files against the floor of opening, reading
// once and closing the same files, in one run. Exits 1 when the titles cost more than twice the
// floor. Usage: bench_rebuild_titles [TRACKS]
#include <QApplication>
#include <QSettings>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "player/player_app.h"
#include "player/window/player_dlg.h"
#include "text/path_name.h"
#include "wav_corpus.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// What any reader of the files must at least do: open each, read its head once, close it.
double Floor(const std::vector<std::string>& paths) {
    std::vector<char> buffer(4096);
    const auto start = Clock::now();
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) std::abort();
        if (::read(fd, buffer.data(), buffer.size()) <= 0) std::abort();
        ::close(fd);
    }
    return Seconds(Clock::now() - start);
}

double Rebuild(CPlayerDlg& player) {
    const auto start = Clock::now();
    player.RebuildTitles();
    return Seconds(Clock::now() - start);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const size_t tracks = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
    benchwav::TempDir dir;
    const std::vector<std::string> paths = benchwav::WriteCollection(dir.Path(), tracks);

    // The player's data files in its working folder; a dictionary entry for every tenth file,
    // so lookups run as well.
    std::ofstream album(dir.Path() / "default.alb"), dictionary(dir.Path() / "default.dic");
    for (size_t i = 0; i < tracks; ++i) {
        album << paths[i] << "\n";
        if (i % 10 == 0) dictionary << GetFileNamePart(paths[i]) << "\nFriendly " << i << "\n";
    }
    album.close();
    dictionary.close();
    std::filesystem::current_path(dir.Path());
    // A profile of its own: the window reads its settings as it starts.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((dir.Path() / "profile").string()));
    CPlayerApp app;
    app.SetRegistryKey("Hollowmere");
    CPlayerDlg player;
    if (!player.Create()) return 1;  // reads both files and builds the titles once
    Rebuild(player);  // warm the page cache and the lookup index
    Floor(paths);

    std::vector<double> floors, rebuilds;
    for (int round = 0; round < 9; ++round) {
        floors.push_back(Floor(paths));
        rebuilds.push_back(Rebuild(player));
    }
    if (player.TrackChooser().GetTitleCount() != int(tracks)) {
        std::fprintf(stderr, "bench_rebuild_titles: %d titles for %zu tracks\n", player.TrackChooser().GetTitleCount(), tracks);
        return 1;
    }
    const double floor = Median(floors), rebuild = Median(rebuilds);
    std::printf("RebuildTitles, %zu tracks (median of 9 rounds):\n", tracks);
    std::printf("  open + one read + close  %8.2f ms  (%.2f us/file)\n", floor * 1e3, floor * 1e6 / double(tracks));
    std::printf("  RebuildTitles            %8.2f ms  (%.2f us/file)\n", rebuild * 1e3, rebuild * 1e6 / double(tracks));
    std::printf("  RebuildTitles / floor = %.2fx (target: at most 2x)\n", rebuild / floor);
    return rebuild / floor <= 2.0 ? 0 : 1;
}
