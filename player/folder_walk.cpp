#include "player/folder_walk.h"

#include "text/path_name.h"

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void CFolderWalk::WalkDrop(HDROP drop) {
    m_walked.clear();
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr);
    std::string path;
    for (UINT i = 0; i < count; ++i) {
        DragQueryFile(drop, i, &path);
        if (IsFolder(path)) ScanFolder(path);
        else m_addFile(path);
    }
    DragFinish(drop);
    m_walked.clear();
}

BOOL CFolderWalk::ScanFolder(const std::string& folder) {
    FileId id;
    if (GetFileId(folder, &id) && !m_walked.insert(id).second) return TRUE;
    WIN32_FIND_DATA found;
    const HANDLE find = FindFirstFile(JoinPath(folder, "*"), &found);
    if (find == INVALID_HANDLE_VALUE) return FALSE;
    const bool top = m_root.empty();
    if (top) m_root = GetFinalPathName(folder);
    do {
        AddFolderEntry(folder, found.cFileName);
    } while (FindNextFile(find, &found));
    FindClose(find);
    if (top) m_root.clear();
    return TRUE;
}

void CFolderWalk::AddFolderEntry(const std::string& folder, const std::string& name) {
    if (name == "." || name == "..") return;
    const std::string path = JoinPath(folder, name);
    const DWORD attributes = GetFileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        m_addFile(path);
        return;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !MayEnterLink(folder, path)) return;
    ScanFolder(path);
}

namespace {

// The path is the folder or lies below it; both resolved.
bool IsWithin(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

bool CFolderWalk::MayEnterLink(const std::string& folder, const std::string& link) const {
    const std::string target = GetFinalPathName(link);
    if (target.empty() || m_root.empty()) return false;
    // Into the dropped tree: the walk meets that folder under its own path (met first, the link
    // once hid it, its files stored under the link's name only).
    if (IsWithin(target, m_root)) return false;
    // An ancestor: "all -> .." took in the parent's files and its siblings, "-> /" the whole disk.
    if (IsWithin(m_root, target) || IsWithin(GetFinalPathName(folder), target)) return false;
    return true;
}
