/*
 * Splits and joins paths as plain text, without asking the file system about them. The folder and
 * name parts both cut where LastSeparator points, so they always fit together again.
 */
#include "text/path_name.h"

#include "text/ascii_case.h"

namespace {

size_t LastSeparator(std::string_view path) {
#ifdef _WIN32
    return path.find_last_of("\\/");
#else
    return path.find_last_of('/');
#endif
}

}  // namespace

std::string_view FileNamePartOf(std::string_view path) {
    const auto cut = LastSeparator(path);
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string GetFileNamePart(std::string_view path) { return std::string(FileNamePartOf(path)); }

std::string GetFolderPart(std::string_view path) {
    const auto cut = LastSeparator(path);
    return std::string(cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // An empty folder needs its own test: npos equals size() - 1 there, so the comparison alone
    // would take it as ending in a separator.
    if (path.empty() || LastSeparator(path) != path.size() - 1) path += '/';
    path.append(name);
    return path;
}

std::string GetExtensionPart(std::string_view path) {
    const auto dot = path.find_last_of('.');
    return std::string(dot == std::string_view::npos ? path : path.substr(dot + 1));
}

bool HasWaveName(std::string_view path) {
    return path.size() >= 3 && EqualsIgnoringCase(path.substr(path.size() - 3), "wav");
}
