#pragma once
// Files and folders dropped on an editor: each dropped file, and every file below each dropped
// folder, depth first, in the file system's own order, is handed to the editor's action.

#include <functional>
#include <string>
#include <unordered_set>

#include "platform/drop.h"
#include "platform/shell/file_find.h"

// A path is a folder when its attributes can be read and say so; anything else counts as a file.
bool IsFolder(const std::string& path);

class CFolderWalk {
public:
    using FileAction = std::function<void(const std::string& path)>;
    explicit CFolderWalk(FileAction addFile) : m_addFile(std::move(addFile)) {}

    // Walks every path of the drop in its order, then releases the drop.
    void WalkDrop(HDROP drop);
    // Walks a folder; FALSE when it cannot be enumerated (nothing is added then). A folder that
    // this drop already walked is not walked again. Links to folders: one to an ancestor (of the
    // folder it is in, or of the dropped folder) is not entered, one into the dropped tree is
    // left for the walk to meet that folder under its own path, one out of it is walked once.
    BOOL ScanFolder(const std::string& folder);
    // One entry found in a folder: "." and ".." are skipped, a folder is walked at once, a file
    // goes to the action.
    void AddFolderEntry(const std::string& folder, const std::string& name);

private:
    bool MayEnterLink(const std::string& folder, const std::string& link) const;

    struct FileIdHash {
        size_t operator()(const FileId& id) const { return std::hash<uint64_t>()(id.node * 31 + id.device); }
    };
    FileAction m_addFile;
    std::unordered_set<FileId, FileIdHash> m_walked;
    std::string m_root;  // the dropped folder being walked, every link resolved
};
