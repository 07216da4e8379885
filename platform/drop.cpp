/*
 * Reads file paths from a drop handle; once DragFinish marks it finished, queries return 0 though
 * the paths stay stored.
 */
#include "platform/drop.h"

UINT DragQueryFile(HDROP drop, UINT index, std::string* out) {
    if (out) out->clear();
    if (!drop || drop->finished) return 0;
    if (index == 0xFFFFFFFF) return UINT(drop->paths.size());
    if (index >= drop->paths.size()) return 0;
    if (out) *out = drop->paths[index];
    return UINT(drop->paths[index].size());
}

void DragFinish(HDROP drop) {
    if (drop) drop->finished = true;
}
