#pragma once
// CWnd and the controls: thin handles on the layer's widgets, with the semantics of the original
// window system that the programs rely on. Text is bytes (UTF-8 here); text that is not UTF-8 is
// shown as Latin-1 and given back unchanged while the user has not edited it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "message_map.h"
#include "win_types.h"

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
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    void GetWindowRect(CRect* rect) const;
    void GetClientRect(CRect* rect) const;
    int GetDlgCtrlID() const { return m_id; }
    CWnd* GetDlgItem(int id) const;
    void SetFocus();

    // Placement in pixels: screen coordinates for a top-level window, the parent's client
    // coordinates for a child.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    // Repaints: at once with RDW_UPDATENOW, else at the next chance.
    BOOL RedrawWindow(const CRect* rect = nullptr, const void* region = nullptr, UINT flags = 0);
    void Invalidate(BOOL erase = TRUE);
    void UpdateWindow();
    // A context that draws into the window's backing image; what it draws shows at the next paint.
    CDC* GetDC();
    int ReleaseDC(CDC* dc);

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

    // Files dropped on the window arrive as DropFiles messages.
    void DragAcceptFiles(BOOL accept = TRUE);
    // The window menu, which the layer offers as the context menu of the window's face.
    CMenu* GetSystemMenu(BOOL revert);
    void SetIcon(HICON icon, BOOL big);
    // A message box owned by this window; no caption means the application's name.
    int MessageBox(const std::string& text, const char* caption = nullptr, UINT type = MB_OK);

    // Sends a message through the window's message map, then to its default handling.
    void SendMessageToWindow(const Message& message);

    // The layer's own: the widget behind the handle.
    QWidget* Widget() const { return m_widget; }
    void Attach(QWidget* widget, int id);

protected:
    virtual const MessageMapBase* GetMessageMap() const { return nullptr; }
    // What happens to a message that the map did not take.
    virtual void DefaultHandling(const Message& message);

    QWidget* m_widget = nullptr;
    int m_id = 0;
    bool m_ownsWidget = false;  // made by Create: destroyed with the handle
    std::unique_ptr<CMenu> m_systemMenu;
    std::unique_ptr<CDC> m_dc;

private:
    struct WidgetLink;
    std::unique_ptr<WidgetLink> m_link;
};

// The pointer's position on the screen.
BOOL GetCursorPos(CPoint* point);

class CStatic : public CWnd {
public:
    // A display area of the owner's: it draws nothing itself and takes no pointer input.
    BOOL Create(const char* text, uint32_t style, const CRect& rect, CWnd* parent, UINT id);
};

class CEdit : public CWnd {};

// A list box with the semantics the dialogs rely on: sorted without regard to case (LBS_SORT;
// equal texts keep the order they came in), extended selection, prefix search from the start.
class CListBox : public CWnd {
public:
    int AddString(const std::string& text);          // its index, LB_ERR on failure
    int InsertString(int index, const std::string& text);  // -1: at the end; never sorted
    int DeleteString(int index);                     // the items left, or LB_ERR
    void ResetContent();
    int GetCount() const;
    int GetText(int index, std::string& out) const;  // the length, or LB_ERR
    std::string GetText(int index) const;
    int GetTextLen(int index) const;
    // The first item after start (-1: from the first), wrapping round, that begins with the text
    // (FindString) or equals it (FindStringExact), letter case ignored; LB_ERR when none does.
    int FindString(int start, const std::string& prefix) const;
    int FindStringExact(int start, const std::string& text) const;
    int GetCurSel() const;  // single selection: the selected item, or LB_ERR
    int SetCurSel(int index);
    int GetSel(int index) const;  // > 0 when selected
    int SetSel(int index, BOOL select = TRUE);  // index -1: every item
    int GetSelCount() const;
    // Up to max selected indexes, in list order, into out; how many.
    int GetSelItems(int max, int* out) const;
    std::vector<int> GetSelItems() const;
    int GetCaretIndex() const;
    int SetCaretIndex(int index, BOOL scroll = TRUE);
    int GetTopIndex() const;
    int SetTopIndex(int index);
};

// A drop-down list.
class CComboBox : public CWnd {
public:
    int AddString(const std::string& text);
    void ResetContent();
    int GetCount() const;
    // CB_ERR when nothing is selected.
    int GetCurSel() const;
    // An index outside the list selects nothing; returns CB_ERR then.
    int SetCurSel(int index);
    std::string GetLBText(int index) const;
};

class CButton : public CWnd {
public:
    // With BS_OWNERDRAW the button calls DrawItem whenever it needs painting.
    BOOL Create(const char* text, uint32_t style, const CRect& rect, CWnd* parent, UINT id);
    virtual void DrawItem(DRAWITEMSTRUCT* item);
    // Held down (as by the pointer) or released.
    void SetState(BOOL pressed);
    BOOL GetState() const;
};
