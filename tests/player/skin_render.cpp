// Renders the player's window offscreen into a PNG, at whatever scale Qt is given (QT_SCALE_FACTOR):
//   skin_render FOLDER OUT.png [TEXT]
// It starts the player in FOLDER on an empty album, or with TEXT on one track that the dictionary
// names so, and saves what the window shows, in device pixels. No engine plays the track.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "player/player_app.h"
#include "player/window/player_dlg.h"
#include "tests/support/recording_media_engine.h"

namespace {

struct FirstPaint : QObject {
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) seen = true;
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: skin_render FOLDER OUT.png [TEXT]\n");
        return 2;
    }
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication application(argc, argv);
    std::filesystem::current_path(argv[1]);
    // A title of its own, so that every paint shows it.
    std::ofstream("default.alb") << (argc > 3 ? "render.wav\n" : "");
    std::ofstream("default.dic") << (argc > 3 ? std::string("render.wav\n") + argv[3] + "\n" : "");
    RecordingMedia media;
    CPlayerApp player;
    player.SetRegistryKey("Hollowmere");
    CPlayerDlg dlg;
    FirstPaint painted;
    if (!dlg.Create()) return 1;
    dlg.Widget()->installEventFilter(&painted);
    QElapsedTimer clock;
    clock.start();
    while (!painted.seen && clock.elapsed() < 5000) QApplication::processEvents();
    dlg.Widget()->removeEventFilter(&painted);
    QApplication::processEvents();
    const bool saved = dlg.Widget()->grab().toImage().save(QString::fromLocal8Bit(argv[2]), "PNG");
    dlg.EndDialog(IDCANCEL);
    return saved ? 0 : 1;
}
