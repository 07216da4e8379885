#pragma once
// Push buttons and owner-drawn buttons.

#include <cstdint>

struct DRAWITEMSTRUCT;

#include "platform/wnd.h"

class CButton : public CWnd {
public:
    // With BS_OWNERDRAW the button calls DrawItem whenever it needs painting.
    BOOL Create(const char* text, uint32_t style, const CRect& rect, CWnd* parent, UINT id);
    virtual void DrawItem(DRAWITEMSTRUCT* item);
    // Held down (as by the pointer) or released.
    void SetState(BOOL pressed);
    // The state a button shows, BST_CHECKED or BST_UNCHECKED, as assistive technology reads it;
    // a button never given one shows none (-1 from GetCheck).
    void SetCheck(int check);
    int GetCheck() const;
};
