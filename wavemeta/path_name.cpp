/*
 * Works on the path's text alone; the file system is never asked.
 */
#include "path_name.h"

std::string GetFileNamePart(std::string_view path) {
#ifdef _WIN32
    const auto cut = path.find_last_of("\\/");
#else
    const auto cut = path.find_last_of('/');
#endif
    // A path that ends in a separator gives an empty string.
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

bool HasWaveName(std::string_view path) {
    // With fewer characters the subtraction below would wrap and substr would throw.
    if (path.size() < 3) return false;
    const std::string_view tail = path.substr(path.size() - 3);
    const char* const wav = "wav";
    for (int i = 0; i < 3; ++i) {
        const char c = tail[i];
        const char lower = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        if (lower != wav[i]) return false;
    }
    return true;
}
