/*
 * Paints an owner-drawn push button from up to four bitmaps and keeps a lit flag that can change
 * the picture. LoadBitmaps fills the images, DrawItem picks one and copies it, and SetLit and
 * Refresh force a repaint, which m_drawn holds back until DrawItem has once copied an image.
 */
#include "player/skin/skin_button.h"

CSkinButton::~CSkinButton() {
    m_bmpNormal.DeleteObject();
    m_bmpPressed.DeleteObject();
    m_bmpLit.DeleteObject();
    m_bmpDisabled.DeleteObject();
}

BOOL CSkinButton::LoadBitmaps(UINT normal, UINT pressed, UINT lit, UINT disabled) {
    // Old images go first, so that a reload with lit 0 leaves no earlier lit picture for DrawItem
    // to find.
    m_bmpNormal.DeleteObject();
    m_bmpPressed.DeleteObject();
    m_bmpLit.DeleteObject();
    m_bmpDisabled.DeleteObject();
    if (!m_bmpNormal.LoadBitmap(normal)) return FALSE;
    BOOL result = TRUE;
    if (pressed && !m_bmpPressed.LoadBitmap(pressed)) result = FALSE;
    if (lit && !m_bmpLit.LoadBitmap(lit)) result = FALSE;
    if (disabled && !m_bmpDisabled.LoadBitmap(disabled)) result = FALSE;
    return result;
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT item) {
    // Pressed wins over disabled, and both over lit.
    CBitmap* image = (m_lit && m_bmpLit.IsLoaded()) ? &m_bmpLit : &m_bmpNormal;
    // A state without its own bitmap falls through: the player loads its skin buttons with
    // disabled 0, so a disabled button that is lit still shows its lit image.
    if ((item->itemState & ODS_SELECTED) && m_bmpPressed.IsLoaded())
        image = &m_bmpPressed;
    else if ((item->itemState & ODS_DISABLED) && m_bmpDisabled.IsLoaded())
        image = &m_bmpDisabled;

    CDC* target = CDC::FromHandle(item->hDC);
    CDC memory;
    memory.CreateCompatibleDC(target);
    CBitmap* previous = memory.SelectObject(image);
    if (!previous) return;  // the normal image was never loaded: nothing to draw
    const CRect& r = item->rcItem;
    target->BitBlt(r.left, r.top, r.Width(), r.Height(), &memory, 0, 0, SRCCOPY);
    // GDI cannot delete a bitmap that is selected into a DC, so the old one goes back first.
    memory.SelectObject(previous);
    memory.DeleteDC();
    m_drawn = 1;
}

void CSkinButton::SetLit(int lit) {
    m_lit = lit;
    // A button that shows a state tells it as checked.
    if (GetCheck() >= 0) SetCheck(lit ? BST_CHECKED : BST_UNCHECKED);
    Refresh();
}

void CSkinButton::Refresh() {
    if (m_drawn) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
