#pragma once
// The program's resources by id: strings, and icons (XPM images registered at run time, or the
// images the program has built in as icons/ID.png).

#include <string>

#include "platform/wnd.h"

struct IconResource {
    int id = 0;
    const char* const* xpm = nullptr;
    std::string builtIn;  // the built-in image's resource path, when there is no XPM
};

void RegisterStringResource(int id, const std::string& text);
void RegisterIconResource(int id, const char* const* xpm);
// Empty when there is no such string.
std::string LoadStringResource(int id);
// Null when there is no such icon.
HICON LoadIconResource(int id);
