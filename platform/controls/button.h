#pragma once
// Push buttons and owner-drawn buttons.

#include <cstdint>

struct DRAWITEMSTRUCT;

#include "wnd.h"

class CButton : public CWnd {
public:
    // With BS_OWNERDRAW the button calls DrawItem whenever it needs painting.
    BOOL Create(const char* text, uint32_t style, const CRect& rect, CWnd* parent, UINT id);
    virtual void DrawItem(DRAWITEMSTRUCT* item);
    // Held down (as by the pointer) or released.
    void SetState(BOOL pressed);
    BOOL GetState() const;
};
