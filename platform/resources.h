#pragma once
// The program's resources by id: strings and icons (as XPM images, 16 colours or so).

#include <string>

#include "wnd.h"

struct IconResource {
    int id = 0;
    const char* const* xpm = nullptr;
};

void RegisterStringResource(int id, const std::string& text);
void RegisterIconResource(int id, const char* const* xpm);
// Empty when there is no such string.
std::string LoadStringResource(int id);
// Null when there is no such icon.
HICON LoadIconResource(int id);
