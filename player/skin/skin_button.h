#pragma once
// A push button painted from bitmaps, with a lit flag that shows a state on the button itself.

#include "platform/controls/button.h"
#include "platform/gdi.h"

class CSkinButton : public CButton {
public:
    CSkinButton() = default;
    ~CSkinButton() override;

    // The four images by bitmap id (0: none for the last three). FALSE when the normal image
    // fails (the others then stay empty) or when any optional one does (the rest still load).
    BOOL LoadBitmaps(UINT normal, UINT pressed, UINT lit, UINT disabled);
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // Both repaint at once, but only once the button has been painted.
    void SetLit(int lit);
    int IsLit() const { return m_lit; }
    void Refresh();

    CBitmap m_bmpNormal;
    CBitmap m_bmpPressed;
    CBitmap m_bmpLit;
    CBitmap m_bmpDisabled;
    int m_lit = 0;
    int m_drawn = 0;
};
