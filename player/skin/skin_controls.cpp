// Making the skin: its display areas and buttons, and the bitmaps it paints with.

#include "player_dlg.h"
#include "skin/skin_labels.h"
#include "skin/skin_layout.h"
#include "tool_tip.h"

void CPlayerDlg::CreateSkinControls() {
    m_bmpBackground.LoadBitmap(201);
    m_bmpShaded.LoadBitmap(195);
    m_bmpTextBack.LoadBitmap(170);
    m_bmpLcd.LoadBitmap(192);
    m_bmpTrack.LoadBitmap(202);
    for (const DisplayAreaSpec& area : kDisplayAreas) {
        Area(area.id).Create("", WS_CHILD | WS_VISIBLE, area.rect, this, UINT(area.id));
        if (area.id == IDC_TEXT_DISPLAY) m_textRect = area.rect;
        if (area.id == IDC_POSITION_BAR) m_barRect = area.rect;
    }
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const int id = kSkinButtons[i].id;
        // The text is never drawn: it names the button for assistive technology.
        m_buttons[i].Create(SkinButtonAction(id).c_str(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, kSkinButtons[i].rect,
                            this, UINT(id));
        SetToolTipText(m_buttons[i], SkinButtonToolTip(id));
        // The options were lit by the settings before their buttons had windows.
        if (SkinButtonShowsState(id)) m_buttons[i].SetCheck(m_buttons[i].IsLit() ? BST_CHECKED : BST_UNCHECKED);
    }
    Button(IDC_STOP).SetLit(1);
}

void CPlayerDlg::LoadSkinBitmaps() {
    m_bmpKnob.LoadBitmap(220);
    m_bmpDigits[0].LoadBitmap(232);
    for (UINT digit = 1; digit <= 9; ++digit) m_bmpDigits[digit].LoadBitmap(221 + digit);
    m_bmpColon.LoadBitmap(231);
    for (UINT lamp = 0; lamp < m_bmpLamps.size(); ++lamp) m_bmpLamps[lamp].LoadBitmap(240 + lamp);
    m_bmpTitle.LoadBitmap(191);
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].LoadBitmaps(kSkinButtons[i].normal, kSkinButtons[i].pressed, kSkinButtons[i].lit, 0);
}
