#pragma once
// CWnd and the controls: thin handles on the layer's widgets, with the semantics of the original
// window system that the programs rely on. Text is bytes (UTF-8 here); text that is not UTF-8 is
// shown as Latin-1 and given back unchanged while the user has not edited it.

#include <memory>
#include <string>

#include "message_map.h"
#include "win_types.h"

class QWidget;
class CMenu;
struct IconResource;
using HICON = const IconResource*;

class CWnd {
public:
    CWnd() = default;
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
    std::unique_ptr<CMenu> m_systemMenu;
};

class CStatic : public CWnd {};
class CEdit : public CWnd {};
class CButton : public CWnd {};
