#pragma once
// The file system as the programs query it: a path's attributes, a folder's entries, and which
// folder a path names. None of these opens a file, so a FIFO or a device is never waited on.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/win_types.h"

using DWORD = uint32_t;

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02u;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10u;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80u;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400u;  // a symbolic link, whatever it names

// The attributes of what the path names, links followed, with FILE_ATTRIBUTE_REPARSE_POINT added
// when the path itself is a link; INVALID_FILE_ATTRIBUTES when it names nothing that can be
// queried. A name starting with "." is hidden.
DWORD GetFileAttributes(const std::string& path);

struct WIN32_FIND_DATA {
    std::string cFileName;  // the entry's name, without its folder
};

struct FindState;
using HANDLE = FindState*;
inline const HANDLE INVALID_HANDLE_VALUE = nullptr;

// Enumerates the entries of a folder that match the pattern's last part ("folder/*": all of them,
// "." and ".." included), in the file system's own order. INVALID_HANDLE_VALUE when the folder
// cannot be read or nothing matches; otherwise the first entry is in `data`.
HANDLE FindFirstFile(const std::string& pattern, WIN32_FIND_DATA* data);
// The next entry into `data`; FALSE when there are no more.
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data);
BOOL FindClose(HANDLE find);

// Which file a path names, links followed: two paths with equal ids name the same file.
struct FileId {
    uint64_t device = 0;
    uint64_t node = 0;
    bool operator==(const FileId&) const = default;
};
// FALSE when the path names nothing that can be queried.
BOOL GetFileId(const std::string& path, FileId* id);

// The path with every link, "." and ".." resolved; "" when it names nothing.
std::string GetFinalPathName(const std::string& path);
