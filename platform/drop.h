#pragma once
// Files dropped from the shell, as a drop handle.

#include <string>
#include <vector>

#include "platform/message_map.h"
#include "platform/win_types.h"

struct DropFiles {
    std::vector<std::string> paths;  // in the order of the drop; an item that is no local file as its URL
    bool finished = false;
};

// With index 0xFFFFFFFF: the number of files. Otherwise the path of that file into out and its
// length; 0 (and an empty out) for an index past the end or a finished drop.
UINT DragQueryFile(HDROP drop, UINT index, std::string* out);
void DragFinish(HDROP drop);
