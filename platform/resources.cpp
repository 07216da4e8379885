/*
 * Keeps the program's strings and icons in two maps keyed by id. An icon id that was never
 * registered is looked for among the built-in images and, once found, stays in the same map as a
 * path.
 */
#include "platform/resources.h"

#include <QFile>
#include <QPixmap>
#include <map>

#include "platform/internal/icon_pixmap.h"

namespace {

std::map<int, std::string>& Strings() {
    static std::map<int, std::string> strings;
    return strings;
}
std::map<int, IconResource>& Icons() {
    static std::map<int, IconResource> icons;
    return icons;
}

}  // namespace

void RegisterStringResource(int id, const std::string& text) { Strings()[id] = text; }
void RegisterIconResource(int id, const char* const* xpm) { Icons()[id] = {id, xpm, {}}; }

std::string LoadStringResource(int id) {
    const auto found = Strings().find(id);
    return found == Strings().end() ? std::string() : found->second;
}

HICON LoadIconResource(int id) {
    auto found = Icons().find(id);
    if (found == Icons().end()) {
        const QString path = QStringLiteral(":/icons/%1.png").arg(id);
        if (!QFile::exists(path)) return nullptr;
        found = Icons().emplace(id, IconResource{id, nullptr, path.toStdString()}).first;
    }
    // The handle is the address of the map's own record. Map nodes don't move, so it stays good as
    // icons are added.
    return &found->second;
}

QPixmap IconPixmap(HICON icon) {
    if (!icon) return {};
    if (icon->xpm) return QPixmap(icon->xpm);
    return QPixmap(QString::fromStdString(icon->builtIn));
}
