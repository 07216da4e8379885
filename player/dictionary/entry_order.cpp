#include "player/dictionary/entry_order.h"

#include <algorithm>
#include <numeric>

#include "text/ascii_case.h"

std::vector<int> SortedEntryOrder(const std::vector<std::string>& fileNames) {
    // Folded once each, not once per comparison.
    std::vector<std::string> keys;
    keys.reserve(fileNames.size());
    for (const std::string& name : fileNames) keys.push_back(FoldedAscii(name));
    std::vector<int> order(fileNames.size());
    std::iota(order.begin(), order.end(), 0);
    // std::string compares its bytes as unsigned char, as _stricmp does.
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    return order;
}
