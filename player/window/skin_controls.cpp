// Making the skin: its display areas and buttons, and the bitmaps it paints with.

#include "platform/tool_tip.h"
#include "player/skin/skin_labels.h"
#include "player/skin/skin_layout.h"
#include "player/window/player_dlg.h"

void CPlayerDlg::CreateSkinControls() {
    m_bmpBackground.LoadBitmap(IDB_BACKGROUND);
    m_bmpShaded.LoadBitmap(IDB_SHADED);
    m_bmpTextBack.LoadBitmap(IDB_TEXT_BACK);
    m_bmpLcd.LoadBitmap(IDB_LCD);
    m_bmpTrack.LoadBitmap(IDB_TRACK);
    for (const DisplayAreaLayout& area : kDisplayAreas)
        Area(area.id).Create("", WS_CHILD | WS_VISIBLE, area.rect, this, UINT(area.id));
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
    m_bmpKnob.LoadBitmap(IDB_KNOB);
    m_bmpDigits[0].LoadBitmap(IDB_DIGIT_0);
    for (UINT digit = 1; digit <= 9; ++digit) m_bmpDigits[digit].LoadBitmap(IDB_DIGIT_1 + digit - 1);
    m_bmpColon.LoadBitmap(IDB_COLON);
    for (UINT lamp = 0; lamp < m_bmpLamps.size(); ++lamp) m_bmpLamps[lamp].LoadBitmap(IDB_FIRST_LAMP + lamp);
    m_bmpTitle.LoadBitmap(IDB_TITLE);
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].LoadBitmaps(kSkinButtons[i].normal, kSkinButtons[i].pressed, kSkinButtons[i].lit, 0);
}
