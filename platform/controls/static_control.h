#pragma once
// A static control of a dialog, or a display area made at run time.

#include <cstdint>

#include "platform/wnd.h"

class CStatic : public CWnd {
public:
    // A display area of the owner's: it draws nothing itself and takes no pointer input.
    BOOL Create(const char* text, uint32_t style, const CRect& rect, CWnd* parent, UINT id);
};
