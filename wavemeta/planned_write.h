#pragma once
// A save of ours is planned whole, as writes at file positions, before the first is made.

#include <cstdint>
#include <string>

struct PlannedWrite {
    uint64_t pos;
    std::string bytes;
    bool syncFirst = false;  // what was written so far reaches the disk before this one is made
};
