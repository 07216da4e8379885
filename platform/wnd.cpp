/*
 * Translates the classic window calls into calls on one Qt widget, which Attach binds to the
 * handle and whose destruction clears m_widget again. Messages enter through SendMessageToWindow,
 * which asks TakesMessage, then the message map, then DefaultHandling for what the map did not
 * take, and last tells the watcher; timers use the same path. Drawing goes through two contexts
 * that the handle keeps and aims at the widget's surface on each GetDC or GetWindowDC call. The
 * mouse capture is shared by all handles.
 */
#include "platform/wnd.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTimer>
#include <QPixmap>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include "platform/app.h"
#include "platform/gdi.h"
#include "platform/internal/icon_pixmap.h"
#include "platform/internal/qt_text.h"
#include "platform/internal/surface_widgets.h"
#include "platform/internal/ui_hooks_impl.h"
#include "platform/internal/widget_properties.h"
#include "platform/menu.h"
#include "platform/resources.h"

namespace {
// The handle that holds the mouse, or null. It is cleared when that handle or its widget is
// destroyed.
CWnd* g_capture = nullptr;
}

struct CWnd::WidgetLink {
    QMetaObject::Connection destroyed;
};

CWnd::CWnd() = default;

CWnd::~CWnd() {
    if (g_capture == this) ReleaseCapture();
    // Without this, a widget that outlives the handle would later run the lambda from Attach on
    // freed memory.
    if (m_link) QObject::disconnect(m_link->destroyed);
    // A control made at run time goes with its handle, as a window with its object.
    if (m_ownsWidget) delete m_widget;
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags) {
    if (!m_widget) return FALSE;
    if (!(flags & SWP_NOSIZE)) {
        // Equal limits mark a fixed-size window. A plain resize would be clamped to the old size,
        // so the limits have to move with it.
        if (m_widget->minimumSize() == m_widget->maximumSize()) m_widget->setFixedSize(cx, cy);
        else m_widget->resize(cx, cy);
    }
    if (!(flags & SWP_NOMOVE)) {
        m_widget->move(x, y);
        // A dialog placed by its own initialisation is not centred afterwards.
        m_widget->setProperty(kPlacedProperty, true);
    }
    if (flags & SWP_SHOWWINDOW) m_widget->show();
    if (flags & SWP_HIDEWINDOW) m_widget->hide();
    return TRUE;
}

// Rectangle and region are ignored: the whole widget is repainted.
BOOL CWnd::RedrawWindow(const CRect*, const void*, UINT flags) {
    if (!m_widget) return FALSE;
    // Asked while its window paints, the repaint is part of that paint: asking the toolkit for
    // another one would paint the window again, and that paint would ask again, for ever.
    if (m_widget->window()->testAttribute(Qt::WA_WState_InPaintEvent)) return TRUE;
    if (flags & RDW_UPDATENOW)
        m_widget->repaint();
    else
        m_widget->update();
    return TRUE;
}

CDC* CWnd::GetDC() {
    if (!m_widget) return nullptr;
    if (!m_dc) m_dc = std::make_unique<CDC>();
    const QPoint origin = ClientOrigin(m_widget);
    CRect client;
    GetClientRect(&client);
    // Attached again on each call, so that the context follows a surface or size that has changed
    // since. With an origin of (2, 2) in a widget of 100 by 50, the client area is 96 by 46 and
    // the rectangle passed runs from (2, 2) to (98, 48).
    m_dc->AttachImage(SurfaceOf(m_widget), this, origin.x(), origin.y(),
                      {origin.x(), origin.y(), origin.x() + client.right, origin.y() + client.bottom});
    return m_dc.get();
}

CDC* CWnd::GetWindowDC() {
    if (!m_widget) return nullptr;
    if (!m_windowDc) m_windowDc = std::make_unique<CDC>();
    m_windowDc->AttachImage(SurfaceOf(m_widget), this);
    return m_windowDc.get();
}

// Frees nothing, as the contexts live as long as the handle. The answer is 1 for one of this
// window's own contexts, 0 for null or a foreign one.
int CWnd::ReleaseDC(CDC* dc) {
    if (!dc || (dc != m_dc.get() && dc != m_windowDc.get())) return 0;
    return 1;
}

BOOL CWnd::SetForegroundWindow() {
    QWidget* window = m_widget ? m_widget->window() : nullptr;
    if (!window) return FALSE;
    // Clears the minimised bit alone, so a window that was maximised before comes back maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return TRUE;
}

BOOL CWnd::IsIconic() const { return m_widget && m_widget->isMinimized(); }

BOOL CWnd::OnEraseBkgnd(CDC* dc) {
    if (!dc || !m_widget) return FALSE;
    CRect client;
    GetClientRect(&client);
    const QColor background = m_widget->palette().color(QPalette::Window);
    dc->FillSolidRect(client, RGB(background.red(), background.green(), background.blue()));
    return TRUE;
}

BOOL CWnd::StartSystemMove() {
    if (CurrentSystemMoveHook()) return CurrentSystemMoveHook()(*this);
    QWidget* window = m_widget ? m_widget->window() : nullptr;
    // Qt gives no handle for a window that has no native window yet; the answer is then FALSE.
    QWindow* handle = window ? window->windowHandle() : nullptr;
    return handle && handle->startSystemMove();
}

BOOL CanMoveOwnWindow() {
    if (CurrentSystemMoveHook()) return FALSE;
    // A prefix test, because Qt has several Wayland platform names, such as "wayland" and
    // "wayland-egl".
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

CWnd* CWnd::SetCapture() {
    CWnd* previous = g_capture;
    g_capture = this;
    if (m_widget) m_widget->grabMouse();
    return previous;
}

BOOL CWnd::ReleaseCapture() {
    // The method is static: it frees whichever handle holds the mouse.
    if (g_capture && g_capture->m_widget) g_capture->m_widget->releaseMouse();
    g_capture = nullptr;
    return TRUE;
}

CWnd* CWnd::GetCapture() { return g_capture; }

void CWnd::ScreenToClient(CPoint* point) const {
    if (!m_widget || !point) return;
    // Qt measures from the widget's outer corner, so the client origin is subtracted here and
    // added in ClientToScreen. With an origin of (2, 2), a point 10 pixels right of and below the
    // outer corner becomes (8, 8).
    const QPoint local = m_widget->mapFromGlobal(QPoint(point->x, point->y)) - ClientOrigin(m_widget);
    *point = {local.x(), local.y()};
}

void CWnd::ClientToScreen(CPoint* point) const {
    if (!m_widget || !point) return;
    const QPoint global = m_widget->mapToGlobal(QPoint(point->x, point->y) + ClientOrigin(m_widget));
    *point = {global.x(), global.y()};
}

BOOL GetCursorPos(CPoint* point) {
    if (!point) return FALSE;
    const QPoint at = QCursor::pos();
    *point = {at.x(), at.y()};
    return TRUE;
}

BOOL GetWorkArea(const CWnd* window, CRect* area) {
    if (!area) return FALSE;
    QWidget* widget = window ? window->Widget() : nullptr;
    QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen) return FALSE;
    // QRect::right() is the last pixel inside, while a CRect ends one past it, so the far edges
    // are computed from the size: left 0 and width 1920 give right 1920, not 1919. GetWindowRect
    // does the same.
    const QRect work = screen->availableGeometry();
    *area = {work.left(), work.top(), work.left() + work.width(), work.top() + work.height()};
    return TRUE;
}

UINT CWnd::SetTimer(UINT id, UINT periodMs, const void*) {
    if (!m_widget) return 0;
    // An id names one timer at a time: a second one under the same object name could not be told
    // from the first by KillTimer.
    KillTimer(id);
    // The widget owns the timer, so the ticks end when the widget is destroyed.
    auto* timer = new QTimer(m_widget);
    timer->setObjectName(QStringLiteral("ondelle_timer_%1").arg(id));
    QObject::connect(timer, &QTimer::timeout, m_widget, [this, id] { SendMessageToWindow({MessageKind::Timer, int(id)}); });
    timer->start(int(periodMs));
    return id;
}

BOOL CWnd::KillTimer(UINT id) {
    if (!m_widget) return FALSE;
    // Direct children only, so that a timer of a child control with the same id is not killed
    // instead.
    QTimer* timer = m_widget->findChild<QTimer*>(QStringLiteral("ondelle_timer_%1").arg(id), Qt::FindDirectChildrenOnly);
    if (!timer) return FALSE;
    delete timer;
    return TRUE;
}

void CWnd::Attach(QWidget* widget, int id) {
    // Otherwise the end of the earlier widget would clear m_widget while it points to the new one.
    if (m_link) QObject::disconnect(m_link->destroyed);
    m_link.reset();
    m_widget = widget;
    m_id = id;
    if (widget) {
        // The handle outlives its window after a modal run; it must not keep a freed widget.
        m_link = std::make_unique<WidgetLink>();
        m_link->destroyed = QObject::connect(widget, &QObject::destroyed, [this] {
            // The signal comes from the QObject destructor, when the widget part is already gone,
            // so only the handle's own fields are touched and releaseMouse is not called.
            if (g_capture == this) g_capture = nullptr;
            m_widget = nullptr;
            // Cleared so that a widget attached later is not deleted as if this handle had made
            // it.
            m_ownsWidget = false;
        });
    }
    // The first handle attached to a widget stays the one that GetDlgItem finds; later ones share
    // the widget without replacing the handle or the id.
    if (widget && !widget->property(kHandleProperty).isValid()) {
        widget->setProperty(kHandleProperty, QVariant::fromValue<void*>(this));
        widget->setProperty(kControlIdProperty, id);
    }
}

void CWnd::SetWindowText(const std::string& text) { SetWidgetText(m_widget, text); }

std::string CWnd::GetWindowText() const { return GetWidgetText(m_widget); }

BOOL CWnd::ShowWindow(int command) {
    if (!m_widget) return FALSE;
    // Qt calls a control visible only when its ancestors are too, so one in a hidden dialog gives
    // FALSE here.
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

BOOL CWnd::IsWindowVisible() const { return m_widget && m_widget->isVisible(); }

void CWnd::GetWindowRect(CRect* rect) const {
    if (!m_widget || !rect) return;
    // A top-level window is measured with its title bar and borders; a child's place is relative
    // to its parent and has to be mapped to the screen.
    const QRect frame = m_widget->isWindow() ? m_widget->frameGeometry()
                                             : QRect(m_widget->mapToGlobal(QPoint(0, 0)), m_widget->size());
    *rect = {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

void CWnd::GetClientRect(CRect* rect) const {
    if (!m_widget || !rect) return;
    // The border is taken to be as thick on the far sides as at the origin.
    const QPoint origin = ClientOrigin(m_widget);
    *rect = {0, 0, m_widget->width() - 2 * origin.x(), m_widget->height() - 2 * origin.y()};
}

CWnd* CWnd::GetDlgItem(int id) const {
    if (!m_widget) return nullptr;
    // Looks at direct children only, and the first match wins. The isValid test matters for id 0,
    // since an unset property also converts to 0.
    for (QObject* child : m_widget->children()) {
        const QVariant childId = child->property(kControlIdProperty);
        if (childId.isValid() && childId.toInt() == id)
            return static_cast<CWnd*>(child->property(kHandleProperty).value<void*>());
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

// Reverting destroys the old menu with whatever was added to it, so a pointer from an earlier call
// must not be used afterwards.
CMenu* CWnd::GetSystemMenu(BOOL revert) {
    if (!m_systemMenu || revert) {
        m_systemMenu = std::make_unique<CMenu>();
        m_systemMenu->AppendMenu(MF_STRING, SC_CLOSE, "&Close");
    }
    return m_systemMenu.get();
}

void CWnd::SetIcon(HICON icon, BOOL) {
    if (m_widget && icon) m_widget->setWindowIcon(IconPixmap(icon));
}

int CWnd::MessageBox(const std::string& text, const char* caption, UINT type) {
    // Only a null caption is replaced by the application's name; an empty one stays empty.
    const std::string title = caption ? caption : (AfxGetApp() ? AfxGetApp()->m_pszAppName : std::string());
    return ShowMessageBox(m_widget, {text, title, type});
}

void CWnd::SendMessageToWindow(const Message& message) {
    // A refused message reaches neither the map nor the watcher.
    if (!TakesMessage(message)) return;
    const MessageMapBase* map = GetMessageMap();
    if (!map || !map->Dispatch(*this, message)) DefaultHandling(message);
    if (m_watcher) m_watcher(message);
}

void CWnd::DefaultHandling(const Message& message) {
    if (message.kind == MessageKind::EraseBkgnd) message.result = OnEraseBkgnd(message.dc);
    // The low four bits of a system command are reserved by the old platform, so 0xF063 still
    // counts as SC_CLOSE (0xF060). Close goes out as a message of its own, so that the window's
    // map can handle it.
    if (message.kind == MessageKind::SysCommand && (UINT(message.id) & 0xFFF0) == SC_CLOSE)
        SendMessageToWindow({MessageKind::Close});
}
