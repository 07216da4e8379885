#include "platform/shell/file_find.h"

#include <cstdlib>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include "text/path_name.h"

struct FindState {
    DIR* folder = nullptr;
    std::string folderPath;
    std::string pattern;
};

namespace {

// The entry the last enumeration step gave and its type as the folder listed it. A walk asks
// for the attributes of each entry it is given, at once: a regular file or a folder (no link)
// is then answered from the listing, without a second look at the disk.
struct Listed {
    const std::string* folder = nullptr;  // the enumeration's own, until FindClose
    std::string name;
    unsigned char type = DT_UNKNOWN;
} g_listed;

bool IsListedPath(const std::string& path) {
    if (g_listed.type != DT_REG && g_listed.type != DT_DIR) return false;
    const std::string& folder = *g_listed.folder;
    // The path is JoinPath(folder, name), compared without building it.
    const size_t separator = folder.ends_with('/') ? 0 : 1;
    return path.size() == folder.size() + separator + g_listed.name.size() && path.starts_with(folder) &&
           (separator == 0 || path[folder.size()] == '/') && path.ends_with(g_listed.name);
}

// The next entry whose name matches, or false at the end of the folder (or a read error).
bool NextMatch(FindState& state, WIN32_FIND_DATA* data) {
    const bool all = state.pattern == "*";
    while (const dirent* entry = ::readdir(state.folder)) {
        if (!all && ::fnmatch(state.pattern.c_str(), entry->d_name, 0) != 0) continue;
        if (data) data->cFileName = entry->d_name;
        g_listed.folder = &state.folderPath;
        g_listed.name = entry->d_name;
        g_listed.type = state.folderPath.empty() ? static_cast<unsigned char>(DT_UNKNOWN) : entry->d_type;
        return true;
    }
    return false;
}

DWORD AttributesOf(bool folder, const std::string& path) {
    DWORD attributes = folder ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if (FileNamePartOf(path).starts_with('.')) attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

DWORD GetFileAttributes(const std::string& path) {
    if (path.empty()) return INVALID_FILE_ATTRIBUTES;
    if (IsListedPath(path)) return AttributesOf(g_listed.type == DT_DIR, path);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return INVALID_FILE_ATTRIBUTES;
    const bool link = S_ISLNK(info.st_mode);
    if (link && ::stat(path.c_str(), &info) != 0) return INVALID_FILE_ATTRIBUTES;
    const DWORD attributes = AttributesOf(S_ISDIR(info.st_mode), path);
    return link ? (attributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_REPARSE_POINT : attributes;
}

HANDLE FindFirstFile(const std::string& pattern, WIN32_FIND_DATA* data) {
    std::string folder = GetFolderPart(pattern);
    if (folder.empty()) folder = ".";
    auto state = std::make_unique<FindState>();
    state->pattern = GetFileNamePart(pattern);
    state->folderPath = GetFolderPart(pattern);
    // Without its last separator, as the walk names the folder (the root keeps its one).
    if (state->folderPath.size() > 1) state->folderPath.pop_back();
    state->folder = ::opendir(folder.c_str());
    if (!state->folder) return INVALID_HANDLE_VALUE;
    if (!NextMatch(*state, data)) {
        ::closedir(state->folder);
        return INVALID_HANDLE_VALUE;
    }
    return state.release();
}

BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data) {
    if (!find) return FALSE;
    return NextMatch(*find, data) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE find) {
    if (!find) return FALSE;
    g_listed.type = DT_UNKNOWN;
    ::closedir(find->folder);
    delete find;
    return TRUE;
}

BOOL GetFileId(const std::string& path, FileId* id) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return FALSE;
    if (id) *id = {uint64_t(info.st_dev), uint64_t(info.st_ino)};
    return TRUE;
}

std::string GetFinalPathName(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}
