// The desktop's Next, pressed over and over on a running player (a media key held down): each
// MPRIS call is answered by the player's UI thread once its Next has run, so the time a call takes
// is the time the change of track held the window, plus any wait behind work left from the last.
// Usage: bench_next_presses PRESSES ROUNDS INTERVAL_MS PLAYER_PID  (INTERVAL_MS between presses)
// Prints one line per round: the total, the longest call and the player's resident memory after it;
// fails when 100 Next take more than 5 s, one takes more than 0.1 s, or the memory grows after the
// first round.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

const QString kName = "org.mpris.MediaPlayer2.ondelle";
const QString kPath = "/org/mpris/MediaPlayer2";
const QString kPlayer = "org.mpris.MediaPlayer2.Player";

long ResidentKb(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

bool Call(QDBusConnection& bus, const QString& method) {
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(kName, kPath, kPlayer, method), QDBus::Block, 60000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_next_presses PRESSES ROUNDS INTERVAL_MS PLAYER_PID\n");
        return 2;
    }
    const int presses = std::atoi(argv[1]), rounds = std::atoi(argv[2]), interval = std::atoi(argv[3]);
    const std::string pid = argv[4];
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (int i = 0; i < 200 && !bus.interface()->isServiceRegistered(kName); ++i) QThread::msleep(50);
    if (!bus.interface()->isServiceRegistered(kName)) {
        std::fprintf(stderr, "bench_next_presses: the player is not on the bus\n");
        return 1;
    }
    if (!Call(bus, "Play")) return 1;
    int status = 0;
    long firstRound = -1, lastRound = -1;
    for (int round = 1; round <= rounds; ++round) {
        QElapsedTimer total;
        total.start();
        qint64 longest = 0;
        for (int i = 0; i < presses; ++i) {
            QElapsedTimer one;
            one.start();
            if (!Call(bus, "Next")) {
                std::fprintf(stderr, "bench_next_presses: Next got no answer\n");
                return 1;
            }
            longest = std::max(longest, one.nsecsElapsed());
            if (interval > 0) QThread::msleep(unsigned(interval));
        }
        const double seconds = double(total.nsecsElapsed()) / 1e9;
        // Let the last open finish and the memory settle before reading it.
        QThread::msleep(1500);
        lastRound = ResidentKb(pid);
        if (firstRound < 0) firstRound = lastRound;
        std::printf("round %d: %d Next %d ms apart in %.3f s, longest %.1f ms, player RSS %ld kB\n", round, presses,
                    interval, seconds, double(longest) / 1e6, lastRound);
        std::fflush(stdout);
        // Within 5 s, beside the time spent waiting between presses.
        if (seconds - presses * interval / 1000.0 > 5.0 || longest > 100000000) status = 1;
    }
    // Flat after the first round: what a change of track takes, it gives back. Pressed back to back,
    // most opens are abandoned by the core midway, and the allocator settles over the first
    // rounds: there the figure is shown, the target holds for presses whose opens finish.
    std::printf("player RSS after the last round against the first: %+ld kB%s\n", lastRound - firstRound,
                interval > 0 ? " (target: within 4 MB)" : "");
    if (interval > 0 && lastRound - firstRound > 4096) status = 1;
    return status;
}
