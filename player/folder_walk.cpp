#include "folder_walk.h"

#include "path_name.h"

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
    do {
        AddFolderEntry(folder, found.cFileName);
    } while (FindNextFile(find, &found));
    FindClose(find);
    return TRUE;
}

void CFolderWalk::AddFolderEntry(const std::string& folder, const std::string& name) {
    if (name == "." || name == "..") return;
    const std::string path = JoinPath(folder, name);
    if (IsFolder(path)) ScanFolder(path);
    else m_addFile(path);
}
