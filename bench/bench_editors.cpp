// The editors at scale, in process and offscreen: a component figure beside the player's own on
// a real display (bench/editors_on_x.sh), which stands for what a user meets. A drop of a
// 20,000-file folder tree against `find` listing the same tree, Sort against the bubble sort it
// stands for, and lists of 100,000 rows opened, scrolled, selected, deleted from and dropped
// onto. Exits 1 when a target is missed or an order differs.
// Usage: bench_editors [FILES [drop|onto]]     (drop: the folder drop only; onto: up to the drop
// onto 100,000 rows)
#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "platform/app.h"
#include "platform/ui_hooks.h"
#include "player/dictionary/dictionary_dlg.h"
#include "player/dictionary/entry_order.h"
#include "player/playlist/playlist_dlg.h"
#include "player/res/resource_ids.h"
#include "tests/support/wav_builder.h"
#include "text/ascii_case.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class F>
double Time(F&& f) {
    const auto start = Clock::now();
    f();
    return Seconds(Clock::now() - start);
}

// Folders of 100 files, ten to a parent, so that the walk goes three levels down.
void MakeTree(const fs::path& top, size_t files) {
    for (size_t i = 0; i < files; ++i) {
        const fs::path folder = top / ("disc " + std::to_string(i / 1000)) / ("side " + std::to_string(i / 100 % 10));
        if (i % 100 == 0) fs::create_directories(folder);
        testwav::WriteFile(folder / ("Track " + std::to_string(i) + ".wav"), "");
    }
}

double FindTime(const fs::path& top) {
    const std::string path = top.string();
    char* argv[] = {const_cast<char*>("find"), const_cast<char*>(path.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const double seconds = Time([&] {
        if (posix_spawnp(&pid, "find", &actions, nullptr, argv, environ) != 0) std::abort();
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    });
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

// A drop onto an open editor, until its list has shown what it got.
template <class Dialog>
double DropTime(Dialog& dlg, const fs::path& top, int expectRows, const CListBox& list) {
    if (!dlg.Create()) std::abort();
    QApplication::processEvents();
    DropFiles drop{{top.string()}};
    const double seconds = Time([&] {
        dlg.SendMessageToWindow({MessageKind::DropFiles, 0, 0, &drop});
        list.Widget()->repaint();
    });
    if (list.GetCount() != expectRows) {
        std::fprintf(stderr, "bench_editors: %d rows after the drop, %d expected\n", list.GetCount(), expectRows);
        std::exit(1);
    }
    dlg.EndDialog(IDCANCEL);
    return seconds;
}

void BubbleSort(std::vector<std::string>& names, std::vector<int>& order) {
    for (size_t last = names.size() - 1; last > 0; --last) {
        bool swapped = false;
        for (size_t i = 0; i < last; ++i) {
            if (CompareIgnoringCase(names[i], names[i + 1]) > 0) {
                std::swap(names[i], names[i + 1]);
                std::swap(order[i], order[i + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

std::vector<std::string> RandomNames(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    const char* parts[] = {"take", "Take", "TAKE", "intro", "Intro", "_mix", "zeta", "Zeta", "a", "B"};
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i)
        names.push_back(std::string(parts[random() % 10]) + " " + std::to_string(random() % (count / 4 + 1)) + ".wav");
    return names;
}

bool Over(const char* what, double value, double limit, const char* unit) {
    const bool over = value > limit;
    if (over) std::fprintf(stderr, "bench_editors: %s took %.1f %s (target: at most %.1f)\n", what, value, unit, limit);
    return over;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    CWinApp app("ondelle");
    const ScopedMessageBoxHook boxes([](const MessageBoxRequest&) { return IDOK; });
    const size_t files = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20000;
    testwav::TempDir dir;
    testwav::CurrentFolder cwd(dir.Path());
    bool failed = false;

    // --- A folder drop against find.
    const fs::path top = dir.Path() / "collection";
    MakeTree(top, files);
    FindTime(top);  // the page cache is warm for both
    std::vector<double> finds, playlistDrops, dictionaryDrops;
    // The fastest of the rounds: the machine is shared, and what others do only ever adds.
    for (int round = 0; round < 9; ++round) {
        testwav::WriteFile(dir.Path() / "default.alb", "");
        testwav::WriteFile(dir.Path() / "default.dic", "");
        finds.push_back(FindTime(top));
        CPlaylistDlg playlist;
        playlistDrops.push_back(DropTime(playlist, top, int(files), playlist.m_list));
        CDictionaryDlg dictionary;
        dictionaryDrops.push_back(DropTime(dictionary, top, int(files), dictionary.m_fileList));
    }
    const auto fastest = [](const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); };
    const double find = fastest(finds), toPlaylist = fastest(playlistDrops), toDictionary = fastest(dictionaryDrops);
    std::printf("A drop of a folder tree of %zu files (fastest of 9 rounds):\n", files);
    std::printf("  find DIR > /dev/null         %8.2f ms\n", find * 1e3);
    std::printf("  into the Playlist Editor     %8.2f ms  %.2fx find (target: at most 3x)\n", toPlaylist * 1e3, toPlaylist / find);
    std::printf("  into the Dictionary Editor   %8.2f ms  %.2fx find (target: at most 3x)\n", toDictionary * 1e3, toDictionary / find);
    failed |= Over("the playlist drop against find", toPlaylist / find, 3.0, "x");
    failed |= Over("the dictionary drop against find", toDictionary / find, 3.0, "x");
    if (argc > 2 && std::string(argv[2]) == "drop") return failed ? 1 : 0;  // for profiling the drop

    // --- Sort: the bubble sort's order, at n log n.
    {
        std::vector<std::string> names = RandomNames(10000, 1);
        const std::vector<int> ours = SortedEntryOrder(names);
        std::vector<int> bubbled(names.size());
        for (size_t i = 0; i < bubbled.size(); ++i) bubbled[i] = int(i);
        const double bubble = Time([&] { BubbleSort(names, bubbled); });
        const bool same = ours == bubbled;
        std::printf("Sort, 10,000 entries: %s the bubble sort's order (the bubble sort took %.0f ms)\n",
                    same ? "exactly" : "NOT", bubble * 1e3);
        failed |= !same;
    }
    std::printf("Sort of n entries (median of 5), time / (n log2 n) should stay flat:\n");
    double perUnitAt1k = 0, perUnitAt100k = 0;
    for (const size_t n : {1000, 10000, 100000}) {
        const std::vector<std::string> names = RandomNames(n, 2);
        std::vector<double> times;
        for (int round = 0; round < 5; ++round) times.push_back(Time([&] { SortedEntryOrder(names); }));
        const double t = Median(times), perUnit = t / (double(n) * std::log2(double(n)));
        std::printf("  n = %6zu  %8.2f ms  %.1f ns per n log2 n\n", n, t * 1e3, perUnit * 1e9);
        if (n == 1000) perUnitAt1k = perUnit;
        if (n == 100000) perUnitAt100k = perUnit;
    }
    // A quadratic sort would grow this ratio a hundredfold from 1k to 100k; caches allow some.
    failed |= Over("Sort's growth per n log n from 1,000 to 100,000 entries", perUnitAt100k / perUnitAt1k, 4.0, "x");

    // --- 100,000 rows: open, scroll, select, and the dialog's Sort.
    {
        std::string dic, alb;
        for (int i = 0; i < 100000; ++i) {
            dic += "file " + std::to_string(100000 - i) + ".wav\r\nFriendly " + std::to_string(i) + "\r\n";
            alb += "/music/file " + std::to_string(100000 - i) + ".wav\r\n";
        }
        testwav::WriteFile(dir.Path() / "default.dic", dic);
        testwav::WriteFile(dir.Path() / "default.alb", alb);
        CDictionaryDlg dictionary;
        const double open = Time([&] {
            dictionary.Create();
            QApplication::processEvents();
        });
        std::vector<double> scrolls, selects;
        for (int row : {50000, 99990, 10, 73123, 0}) {
            scrolls.push_back(Time([&] {
                dictionary.m_fileList.SetTopIndex(row);
                dictionary.Widget()->repaint();
            }));
            selects.push_back(Time([&] {
                dictionary.m_fileList.SetCurSel(row);
                dictionary.OnFileSelChange();
                dictionary.Widget()->repaint();
            }));
        }
        const double sort = Time([&] {
            dictionary.SendMessageToWindow({MessageKind::Command, IDC_DICTIONARY_SORT, BN_CLICKED});
            dictionary.Widget()->repaint();
        });
        CPlaylistDlg playlist;
        const double openSorted = Time([&] {
            playlist.Create();
            QApplication::processEvents();
        });
        const double scroll = *std::max_element(scrolls.begin(), scrolls.end());
        const double select = *std::max_element(selects.begin(), selects.end());
        std::printf("Lists of 100,000 rows:\n");
        std::printf("  Dictionary Editor opens      %8.2f ms (load, both lists filled, shown)\n", open * 1e3);
        std::printf("  Playlist Editor opens        %8.2f ms (load, sorted list filled, shown)\n", openSorted * 1e3);
        std::printf("  scroll, slowest of 5         %8.2f ms\n", scroll * 1e3);
        std::printf("  select and follow, slowest   %8.2f ms\n", select * 1e3);
        std::printf("  Sort in the dialog           %8.2f ms\n", sort * 1e3);
        // A pause shows from about a tenth of a second on; opening is allowed a little longer.
        failed |= Over("opening the Dictionary Editor on 100,000 rows", open * 1e3, 1000, "ms");
        failed |= Over("opening the Playlist Editor on 100,000 rows", openSorted * 1e3, 1000, "ms");
        failed |= Over("scrolling 100,000 rows", scroll * 1e3, 100, "ms");
        failed |= Over("selecting in 100,000 rows", select * 1e3, 100, "ms");
        failed |= Over("sorting 100,000 rows in the dialog", sort * 1e3, 1000, "ms");
        dictionary.EndDialog(IDCANCEL);
        playlist.EndDialog(IDCANCEL);

        // The folder tree dropped onto the 100,000 rows: the new rows go in among the old.
        std::vector<double> ontoPlaylist, ontoDictionary;
        for (int round = 0; round < 3; ++round) {
            CPlaylistDlg playlistOnto;
            ontoPlaylist.push_back(DropTime(playlistOnto, top, 100000 + int(files), playlistOnto.m_list));
            CDictionaryDlg dictionaryOnto;
            ontoDictionary.push_back(DropTime(dictionaryOnto, top, 100000 + int(files), dictionaryOnto.m_fileList));
        }
        std::printf("  %zu files dropped onto the Playlist Editor's rows, fastest of 3   %8.2f ms\n", files, fastest(ontoPlaylist) * 1e3);
        std::printf("  %zu files dropped onto the Dictionary Editor's rows, fastest of 3 %8.2f ms\n", files, fastest(ontoDictionary) * 1e3);
        failed |= Over("a drop onto the Playlist Editor's 100,000 rows", fastest(ontoPlaylist) * 1e3, 200, "ms");
        failed |= Over("a drop onto the Dictionary Editor's 100,000 rows", fastest(ontoDictionary) * 1e3, 200, "ms");
        if (argc > 2 && std::string(argv[2]) == "onto") return failed ? 1 : 0;  // for profiling the drop onto many rows

        // Delete in the sorted list, which a sort has left without row hints: every row, then
        // 15,000 separate ranges (three rows of every six).
        std::printf("Delete in the Playlist Editor's 100,000 rows (fastest of 3):\n");
        const struct {
            const char* name;
            int ranges;  // 0: every row (Ctrl+A)
            int left;
        } shapes[] = {{"every row selected", 0, 0}, {"15,000 ranges selected", 15000, 100000 - 45000}};
        for (const auto& shape : shapes) {
            std::vector<double> deletes;
            for (int round = 0; round < 3; ++round) {
                playlist.Create();
                QApplication::processEvents();
                if (shape.ranges == 0) {
                    playlist.m_list.SetSel(-1, TRUE);
                } else {
                    for (int range = 0; range < shape.ranges; ++range)
                        playlist.m_list.SelItemRange(TRUE, range * 6, range * 6 + 2);
                }
                deletes.push_back(Time([&] {
                    playlist.SendMessageToWindow({MessageKind::Command, IDC_PLAYLIST_DELETE, BN_CLICKED});
                    playlist.Widget()->repaint();
                }));
                if (playlist.m_list.GetCount() != shape.left) {
                    std::fprintf(stderr, "bench_editors: %d rows after Delete, %d expected\n",
                                 playlist.m_list.GetCount(), shape.left);
                    return 1;
                }
                playlist.EndDialog(IDCANCEL);
            }
            const double fastestDelete = fastest(deletes);
            std::printf("  %-28s %8.2f ms (target: at most 200 ms)\n", shape.name, fastestDelete * 1e3);
            failed |= Over("Delete in 100,000 rows", fastestDelete * 1e3, 200, "ms");
        }
    }
    return failed ? 1 : 0;
}
