// Writes the programs' art: the skin's palette bitmaps and the player's icon under player/res/, and
// the desktop icons of the player and of pravik at the sizes a desktop asks for.
//   skin_art REPOSITORY-ROOT [ZOOMED-SHEET.png]   writes the art (and a sheet to look at)
//   skin_art --check REPOSITORY-ROOT              fails unless the committed art is what it makes

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "icon.h"
#include "skin_bitmaps.h"
#include "tag_icon.h"

namespace {

constexpr int kIconId = 234;
constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Every image the art is made of, by its path under the repository.
std::map<QString, QImage> MakeArt() {
    std::map<QString, QImage> art;
    // The id leads the name: the player finds a bitmap by its id alone.
    for (const auto& [id, bitmap] : MakeSkinBitmaps())
        art[QString("player/res/bitmaps/%1_%2.png").arg(id).arg(QString::fromStdString(bitmap.name))] = bitmap.canvas.ToImage();
    art[QString("player/res/icons/%1.png").arg(kIconId)] = MakeIconResource(32);
    for (int size : kDesktopIconSizes) {
        art[QString("player/res/icons/hicolor/%1x%1/ondelle.png").arg(size)] = MakeIcon(size);
        art[QString("tagger/res/hicolor/%1x%1/pravik.png").arg(size)] = MakeTagIcon(size);
    }
    return art;
}

bool Save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "skin_art: cannot write %s\n", qPrintable(path));
    return false;
}

// Compares pixels, not bytes, so that another PNG encoder does not matter; a palette image must
// stay one.
bool Check(const QString& root) {
    const std::map<QString, QImage> art = MakeArt();
    bool ok = true;
    for (const auto& [path, made] : art) {
        const QImage committed(root + "/" + path);
        const bool same = !committed.isNull() && committed.size() == made.size() &&
                          (made.format() != QImage::Format_Indexed8 || committed.format() == QImage::Format_Indexed8) &&
                          committed.convertToFormat(QImage::Format_ARGB32) == made.convertToFormat(QImage::Format_ARGB32);
        if (!same) {
            std::fprintf(stderr, "skin_art: %s is not what skin_art makes: run it on the tree and commit\n", qPrintable(path));
            ok = false;
        }
    }
    for (const char* folder : {"player/res/bitmaps", "player/res/icons", "tagger/res/hicolor"}) {
        QDirIterator files(root + "/" + folder, {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = QDir(root).relativeFilePath(files.next());
            if (!art.count(path)) {
                std::fprintf(stderr, "skin_art: %s is not made by skin_art\n", qPrintable(path));
                ok = false;
            }
        }
    }
    return ok;
}

// Every bitmap side by side, enlarged, to look at the art without starting the player.
QImage Sheet(const std::map<int, SkinBitmap>& bitmaps, int zoom) {
    int x = 4, y = 4, rowHeight = 0, width = 1100;
    std::map<int, QPoint> places;
    for (const auto& [id, bitmap] : bitmaps) {
        const Canvas& canvas = bitmap.canvas;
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
    for (const auto& [id, bitmap] : bitmaps) {
        const Canvas& canvas = bitmap.canvas;
        const QImage image = canvas.ToImage();
        painter.drawImage(QRect(places[id], image.size() * zoom), image);
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return Check(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: skin_art REPOSITORY-ROOT [ZOOMED-SHEET.png]\n       skin_art --check REPOSITORY-ROOT\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    for (const auto& [path, image] : MakeArt()) ok = Save(image, root + "/" + path) && ok;
    if (argc > 2) ok = Save(Sheet(MakeSkinBitmaps(), 4), QString::fromLocal8Bit(argv[2])) && ok;
    return ok ? 0 : 1;
}
