#pragma once
// Every bitmap of the player's skin, by its resource id, at the size and in the role the player
// gives it.

#include <map>
#include <string>

#include "canvas.h"

struct SkinBitmap {
    std::string name;  // what it shows, for its file name beside the id
    Canvas canvas;
};

std::map<int, SkinBitmap> MakeSkinBitmaps();
