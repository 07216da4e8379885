// Writes the player's art: the skin's palette bitmaps and its icon under player/res/, and the
// icon at the sizes a desktop asks for. Usage: skin_art REPOSITORY-ROOT [ZOOMED-SHEET.png]

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "icon.h"
#include "skin_bitmaps.h"

namespace {

constexpr int kIconId = 234;
constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool Save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "skin_art: cannot write %s\n", qPrintable(path));
    return false;
}

// Every bitmap side by side, enlarged, to look at the art without starting the player.
QImage Sheet(const std::map<int, Canvas>& bitmaps, int zoom) {
    int x = 4, y = 4, rowHeight = 0, width = 1100;
    std::map<int, QPoint> places;
    for (const auto& [id, canvas] : bitmaps) {
        if (x + canvas.Width() * zoom > width) {
            x = 4;
            y += rowHeight + 4;
            rowHeight = 0;
        }
        places[id] = {x, y};
        x += canvas.Width() * zoom + 4;
        rowHeight = std::max(rowHeight, canvas.Height() * zoom);
    }
    QImage sheet(width, y + rowHeight + 4, QImage::Format_RGB32);
    sheet.fill(QColor(200, 0, 200));
    QPainter painter(&sheet);
    for (const auto& [id, canvas] : bitmaps) {
        const QImage image = canvas.ToImage();
        painter.drawImage(QRect(places[id], image.size() * zoom), image);
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: skin_art REPOSITORY-ROOT [ZOOMED-SHEET.png]\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const std::map<int, Canvas> bitmaps = MakeSkinBitmaps();
    bool ok = true;
    for (const auto& [id, canvas] : bitmaps) ok = Save(canvas.ToImage(), QString("%1/player/res/bitmaps/%2.png").arg(root).arg(id)) && ok;
    ok = Save(MakeIconResource(32), QString("%1/player/res/icons/%2.png").arg(root).arg(kIconId)) && ok;
    for (int size : kDesktopIconSizes)
        ok = Save(MakeIcon(size), QString("%1/player/res/icons/hicolor/%2x%2/ondelle.png").arg(root).arg(size)) && ok;
    if (argc > 2) ok = Save(Sheet(bitmaps, 4), QString::fromLocal8Bit(argv[2])) && ok;
    return ok ? 0 : 1;
}
