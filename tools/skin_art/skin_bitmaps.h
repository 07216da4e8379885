#pragma once
// Every bitmap of the player's skin, by its resource id, at the size and in the role the player
// gives it.

#include <map>

#include "canvas.h"

std::map<int, Canvas> MakeSkinBitmaps();
