// The pointer on the player's face: dragging the window, dragging the knob to seek, and a click
// on the text display to choose a track.

#include "player/window/player_dlg.h"


int CPlayerDlg::HitTextArea(CPoint point) { return m_text.Hit(point) ? 1 : 0; }

int CPlayerDlg::HitKnob(CPoint point) { return m_position.Hit(point, m_knobX) ? 1 : 0; }

void CPlayerDlg::OnLButtonDown(UINT flags, CPoint at) {
    SetCapture();
    CPoint cursor;
    GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    m_grabX = cursor.x - window.left;
    m_grabY = cursor.y - window.top;
    m_systemMove = 0;
    // Hit tests take the pixel under the pointer from the message: the cursor's position is
    // rounded to whole pixels, half a pixel off at two device pixels to a pixel and more.
    const CPoint point = at;
    if (HitTextArea(point)) {
        ChooseTrack();
        ReleaseCapture();
    } else {
        m_knobDrag = HitKnob(point);
        if (m_knobDrag) {
            m_knobGrab = point.x - m_knobX;
        } else if (!CanMoveOwnWindow()) {
            // Where a program cannot place its own window, the window system moves it.
            ReleaseCapture();
            m_systemMove = StartSystemMove();
        }
    }
    CDialog::OnLButtonDown(flags, at);
}

void CPlayerDlg::OnMouseMove(UINT flags, CPoint at) {
    CPoint cursor;
    GetCursorPos(&cursor);
    if (flags & MK_LBUTTON) {
        if (m_knobDrag) {
            const int offset = PositionKnob::DragOffset(at.x, m_knobGrab);
            m_hMediaWnd.Seek(long(offset) * m_msPerPixel);
            // The knob moves when the media window reports the new position.
            ReapplyTransport();
        } else if (!m_systemMove) {
            m_windowX = cursor.x - m_grabX;
            m_windowY = cursor.y - m_grabY;
            SetWindowPos(nullptr, m_windowX, m_windowY, 0, 0, SWP_NOSIZE | SWP_NOOWNERZORDER);
        }
    }
    CDialog::OnMouseMove(flags, at);
}

void CPlayerDlg::OnLButtonUp(UINT flags, CPoint at) {
    m_knobDrag = 0;
    ReleaseCapture();
    CDialog::OnLButtonUp(flags, at);
}

void CPlayerDlg::OnMove(int x, int y) {
    // A move the window system made for us: its place is the user's, to keep at Close.
    if (m_systemMove) {
        CRect window;
        GetWindowRect(&window);
        m_windowX = window.left;
        m_windowY = window.top;
    }
    CDialog::OnMove(x, y);
}
