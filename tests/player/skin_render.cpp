// Renders the player's window offscreen into a PNG, at whatever scale Qt is given (QT_SCALE_FACTOR):
//   skin_render FOLDER OUT.png [TEXT]
// It starts the player in FOLDER on an empty album, gives it TEXT as its title and saves what the
// window shows, in device pixels.

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "player_app.h"
#include "window/player_dlg.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: skin_render FOLDER OUT.png [TEXT]\n");
        return 2;
    }
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication application(argc, argv);
    std::filesystem::current_path(argv[1]);
    std::ofstream("default.alb").flush();
    std::ofstream("default.dic").flush();
    CPlayerApp player;
    player.SetRegistryKey("Hollowmere");
    CPlayerDlg dlg;
    if (!dlg.Create()) return 1;
    QElapsedTimer clock;
    clock.start();
    while (!dlg.m_painted && clock.elapsed() < 5000) QApplication::processEvents();
    // A title of its own, so that every paint shows it.
    if (argc > 3) {
        dlg.m_chooserDlg.AddTitle(argv[3]);
        dlg.ShowText(argv[3]);
    }
    QApplication::processEvents();
    const bool saved = dlg.Widget()->grab().toImage().save(QString::fromLocal8Bit(argv[2]), "PNG");
    dlg.EndDialog(IDCANCEL);
    return saved ? 0 : 1;
}
