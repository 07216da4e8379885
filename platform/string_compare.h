#pragma once
// The C library's comparison without regard to case, as the programs call it: ASCII letters
// folded, every other byte itself.

#include "text/ascii_case.h"

inline int _stricmp(const char* a, const char* b) { return CompareIgnoringCase(a, b); }
