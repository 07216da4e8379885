#pragma once
// CWnd and the controls: thin handles on the layer's widgets, with the message and control
// semantics that the programs rely on. Text is bytes (UTF-8 here); text that is not UTF-8 is
// shown as Latin-1 and given back unchanged while the user has not edited it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_map.h"
#include "platform/win_types.h"

class QWidget;
class QTimer;
class CMenu;
class CDC;
struct DRAWITEMSTRUCT;
struct IconResource;
using HICON = const IconResource*;

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    BOOL ShowWindow(int command);
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowVisible() const;
    void GetWindowRect(CRect* rect) const;
    void GetClientRect(CRect* rect) const;
    int GetDlgCtrlID() const { return m_id; }
    CWnd* GetDlgItem(int id) const;
    void SetFocus();
    // Brings the window's top-level window to the front and gives it the focus, restoring it
    // when it is minimised; its size and place stay.
    BOOL SetForegroundWindow();

    // Placement in pixels: screen coordinates for a top-level window, the parent's client
    // coordinates for a child.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    // Repaints: at once with RDW_UPDATENOW, else at the next chance.
    BOOL RedrawWindow(const CRect* rect = nullptr, const void* region = nullptr, UINT flags = 0);
    // Contexts that draw into the window's backing image; what they draw shows at the next
    // paint. GetDC's (0, 0) is the client area's corner and it draws only there; GetWindowDC's
    // is the window's outer corner, border included.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);
    BOOL IsIconic() const;

    // Pointer capture: while captured, every pointer message goes to this window.
    CWnd* SetCapture();
    static BOOL ReleaseCapture();
    static CWnd* GetCapture();
    // Screen to client coordinates and back.
    void ScreenToClient(CPoint* point) const;
    void ClientToScreen(CPoint* point) const;

    // A timer that sends Timer messages with this id every period milliseconds.
    UINT SetTimer(UINT id, UINT periodMs, const void* unused = nullptr);
    BOOL KillTimer(UINT id);

    // The position of a scroll bar (SB_VERT, SB_HORZ) of a window that scrolls, 0 for one that
    // does not; for a list box the vertical position is its top row. Setting it scrolls the view
    // there, clamped to the bar's range; the previous position is returned.
    int GetScrollPos(int bar) const;
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);

    // Files dropped on the window arrive as DropFiles messages.
    void DragAcceptFiles(BOOL accept = TRUE);
    // The window menu, which the layer offers as the context menu of the window's face.
    CMenu* GetSystemMenu(BOOL revert);
    void SetIcon(HICON icon, BOOL big);
    // A message box owned by this window; no caption means the application's name.
    int MessageBox(const std::string& text, const char* caption = nullptr, UINT type = MB_OK);

    // The wait cursor, over every window of the program, until the matching end.
    void BeginWaitCursor();
    void EndWaitCursor();

    // Sends a message through the window's message map, then to its default handling, then to
    // the window's watcher.
    void SendMessageToWindow(const Message& message);
    // Called after each message the window has handled, to follow what it did; one watcher a
    // window, none with an empty function.
    void WatchMessages(std::function<void(const Message&)> watcher) { m_watcher = std::move(watcher); }

    // The window system's own processing of these messages, for handlers that end with it.
    // Erasing fills the client area with the window's background colour.
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint() {}
    void OnLButtonDown(UINT, CPoint) {}
    void OnMouseMove(UINT, CPoint) {}
    void OnLButtonUp(UINT, CPoint) {}
    void OnMove(int, int) {}

    // Hands the drag of the left button now held to the window system, which moves the window
    // with the pointer (Move messages tell where it went). FALSE when it cannot.
    BOOL StartSystemMove();

    // The layer's own: the widget behind the handle.
    QWidget* Widget() const { return m_widget; }
    void Attach(QWidget* widget, int id);

protected:
    virtual const MessageMapBase* GetMessageMap() const { return nullptr; }
    // FALSE for a message the window no longer takes (a dialog that has ended takes no input).
    virtual bool TakesMessage(const Message&) const { return true; }
    // What happens to a message that the map did not take.
    virtual void DefaultHandling(const Message& message);

    QWidget* m_widget = nullptr;
    int m_id = 0;
    bool m_ownsWidget = false;  // made by Create: destroyed with the handle
    std::unique_ptr<CMenu> m_systemMenu;
    std::unique_ptr<CDC> m_dc;
    std::unique_ptr<CDC> m_windowDc;

private:
    struct WidgetLink;
    std::unique_ptr<WidgetLink> m_link;
    std::function<void(const Message&)> m_watcher;
};

// The pointer's position on the screen.
BOOL GetCursorPos(CPoint* point);
// The work area (the screen less the desktop's panels) of the screen that shows the window, or of
// the main screen: screen coordinates.
BOOL GetWorkArea(const CWnd* window, CRect* area);
// FALSE where the window system does not let a program place its own windows (Wayland): there a
// window is dragged by StartSystemMove.
BOOL CanMoveOwnWindow();
