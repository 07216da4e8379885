#pragma once
// The skin's geometry: the window's size, the buttons and display areas with their bitmaps.

#include "res/resource_ids.h"
#include "win_types.h"

constexpr int kWindowWidth = 266;
constexpr int kWindowHeight = 114;

struct SkinButtonSpec {
    int id;
    CRect rect;  // client coordinates
    UINT normal, pressed, lit;  // bitmap ids; 0: none
};

struct DisplayAreaSpec {
    int id;
    CRect rect;
};

// In the order they are created.
extern const SkinButtonSpec kSkinButtons[17];
extern const DisplayAreaSpec kDisplayAreas[4];
