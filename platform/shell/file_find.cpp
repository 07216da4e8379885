#include "shell/file_find.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include "path_name.h"

struct FindState {
    DIR* folder = nullptr;
    std::string pattern;
};

namespace {

// The next entry whose name matches, or false at the end of the folder (or a read error).
bool NextMatch(FindState& state, WIN32_FIND_DATA* data) {
    while (const dirent* entry = ::readdir(state.folder)) {
        if (::fnmatch(state.pattern.c_str(), entry->d_name, 0) != 0) continue;
        if (data) data->cFileName = entry->d_name;
        return true;
    }
    return false;
}

}  // namespace

DWORD GetFileAttributes(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return INVALID_FILE_ATTRIBUTES;
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(info.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
    if (GetFileNamePart(path).starts_with('.')) attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

HANDLE FindFirstFile(const std::string& pattern, WIN32_FIND_DATA* data) {
    std::string folder = GetFolderPart(pattern);
    if (folder.empty()) folder = ".";
    auto state = std::make_unique<FindState>();
    state->pattern = GetFileNamePart(pattern);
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
