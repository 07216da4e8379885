#include "wnd.h"

#include <QApplication>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include "app.h"
#include "menu.h"
#include "qt_text.h"
#include "resources.h"
#include "ui_hooks_impl.h"

namespace {
constexpr char kControlId[] = "ondelle_control_id";
constexpr char kHandle[] = "ondelle_handle";
}  // namespace

CWnd::~CWnd() = default;

void CWnd::Attach(QWidget* widget, int id) {
    m_widget = widget;
    m_id = id;
    if (widget && !widget->property(kHandle).isValid()) {
        widget->setProperty(kHandle, QVariant::fromValue<void*>(this));
        widget->setProperty(kControlId, id);
    }
}

void CWnd::SetWindowText(const std::string& text) { SetWidgetText(m_widget, text); }

std::string CWnd::GetWindowText() const { return GetWidgetText(m_widget); }

BOOL CWnd::ShowWindow(int command) {
    if (!m_widget) return FALSE;
    const BOOL wasVisible = m_widget->isVisible();
    m_widget->setVisible(command != SW_HIDE);
    return wasVisible;
}

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!m_widget) return FALSE;
    const BOOL wasDisabled = !m_widget->isEnabled();
    m_widget->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_widget && m_widget->isEnabled(); }
BOOL CWnd::IsWindowVisible() const { return m_widget && m_widget->isVisible(); }

void CWnd::GetWindowRect(CRect* rect) const {
    if (!m_widget || !rect) return;
    const QRect frame = m_widget->isWindow() ? m_widget->frameGeometry()
                                             : QRect(m_widget->mapToGlobal(QPoint(0, 0)), m_widget->size());
    *rect = {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

void CWnd::GetClientRect(CRect* rect) const {
    if (!m_widget || !rect) return;
    *rect = {0, 0, m_widget->width(), m_widget->height()};
}

CWnd* CWnd::GetDlgItem(int id) const {
    if (!m_widget) return nullptr;
    for (QObject* child : m_widget->children()) {
        const QVariant childId = child->property(kControlId);
        if (childId.isValid() && childId.toInt() == id)
            return static_cast<CWnd*>(child->property(kHandle).value<void*>());
    }
    return nullptr;
}

void CWnd::SetFocus() {
    if (m_widget) m_widget->setFocus(Qt::OtherFocusReason);
}

void CWnd::DragAcceptFiles(BOOL accept) {
    if (!m_widget) return;
    m_widget->setAcceptDrops(accept != FALSE);
    // Drops on the window's controls belong to the window, as with the shell's drop target.
    for (QWidget* child : m_widget->findChildren<QWidget*>()) child->setAcceptDrops(false);
}

CMenu* CWnd::GetSystemMenu(BOOL revert) {
    if (!m_systemMenu || revert) {
        m_systemMenu = std::make_unique<CMenu>();
        m_systemMenu->AppendMenu(MF_STRING, SC_CLOSE, "&Close");
    }
    return m_systemMenu.get();
}

void CWnd::SetIcon(HICON icon, BOOL) {
    if (m_widget && icon && icon->xpm) m_widget->setWindowIcon(QPixmap(icon->xpm));
}

int CWnd::MessageBox(const std::string& text, const char* caption, UINT type) {
    const std::string title = caption ? caption : (AfxGetApp() ? AfxGetApp()->m_pszAppName : std::string());
    return ShowMessageBox(m_widget, {text, title, type});
}

void CWnd::SendMessageToWindow(const Message& message) {
    const MessageMapBase* map = GetMessageMap();
    if (!map || !map->Dispatch(*this, message)) DefaultHandling(message);
}

void CWnd::DefaultHandling(const Message& message) {
    if (message.kind == MessageKind::SysCommand && (UINT(message.id) & 0xFFF0) == SC_CLOSE)
        SendMessageToWindow({MessageKind::Close});
}
