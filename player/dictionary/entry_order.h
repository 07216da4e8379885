#pragma once
// The order Sort gives the dictionary's entries: ascending by file name with the letters folded
// (bytes compared unsigned), entries whose file names compare equal kept in their order.

#include <string>
#include <vector>

// The old index of each entry in its new place.
std::vector<int> SortedEntryOrder(const std::vector<std::string>& fileNames);
