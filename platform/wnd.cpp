#include "wnd.h"

#include <QApplication>
#include <QCursor>
#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QTimer>
#include <QAbstractButton>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include "app.h"
#include "gdi.h"
#include "list_box_widget.h"
#include "surface_widgets.h"
#include "widget_properties.h"
#include "menu.h"
#include "qt_text.h"
#include "resources.h"
#include "ui_hooks_impl.h"

namespace {
constexpr char kHandle[] = "ondelle_handle";
}  // namespace

namespace {
CWnd* g_capture = nullptr;
}

struct CWnd::WidgetLink {
    QMetaObject::Connection destroyed;
};

CWnd::CWnd() = default;

CWnd::~CWnd() {
    if (g_capture == this) ReleaseCapture();
    if (m_link) QObject::disconnect(m_link->destroyed);
    // A control made at run time goes with its handle, as a window with its object.
    if (m_ownsWidget) delete m_widget;
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags) {
    if (!m_widget) return FALSE;
    if (!(flags & SWP_NOSIZE)) {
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

BOOL CWnd::RedrawWindow(const CRect*, const void*, UINT flags) {
    if (!m_widget) return FALSE;
    if (flags & RDW_UPDATENOW)
        m_widget->repaint();
    else
        m_widget->update();
    return TRUE;
}

void CWnd::Invalidate(BOOL) {
    if (m_widget) m_widget->update();
}

void CWnd::UpdateWindow() {
    if (m_widget) m_widget->repaint();
}

CDC* CWnd::GetDC() {
    if (!m_widget) return nullptr;
    if (!m_dc) m_dc = std::make_unique<CDC>();
    m_dc->AttachImage(SurfaceOf(m_widget), this);
    return m_dc.get();
}

int CWnd::ReleaseDC(CDC* dc) {
    if (!dc || dc != m_dc.get()) return 0;
    if (m_widget) m_widget->update();
    return 1;
}

CWnd* CWnd::SetCapture() {
    CWnd* previous = g_capture;
    g_capture = this;
    if (m_widget) m_widget->grabMouse();
    return previous;
}

BOOL CWnd::ReleaseCapture() {
    if (g_capture && g_capture->m_widget) g_capture->m_widget->releaseMouse();
    g_capture = nullptr;
    return TRUE;
}

CWnd* CWnd::GetCapture() { return g_capture; }

void CWnd::ScreenToClient(CPoint* point) const {
    if (!m_widget || !point) return;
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

UINT CWnd::SetTimer(UINT id, UINT periodMs, const void*) {
    if (!m_widget) return 0;
    KillTimer(id);
    auto* timer = new QTimer(m_widget);
    timer->setObjectName(QStringLiteral("ondelle_timer_%1").arg(id));
    QObject::connect(timer, &QTimer::timeout, m_widget, [this, id] { SendMessageToWindow({MessageKind::Timer, int(id)}); });
    timer->start(int(periodMs));
    return id;
}

BOOL CWnd::KillTimer(UINT id) {
    if (!m_widget) return FALSE;
    QTimer* timer = m_widget->findChild<QTimer*>(QStringLiteral("ondelle_timer_%1").arg(id), Qt::FindDirectChildrenOnly);
    if (!timer) return FALSE;
    delete timer;
    return TRUE;
}

BOOL CStatic::Create(const char* text, uint32_t style, const CRect& rect, CWnd* parent, UINT id) {
    if (!parent || !parent->Widget()) return FALSE;
    if (m_ownsWidget) delete m_widget;
    auto* area = new DisplayAreaWidget(parent->Widget());
    const QPoint origin = ClientOrigin(parent->Widget());
    area->setGeometry(origin.x() + rect.left, origin.y() + rect.top, rect.Width(), rect.Height());
    Attach(area, int(id));
    m_ownsWidget = true;
    if (text && *text) SetWindowText(text);
    area->setVisible((style & WS_VISIBLE) != 0);
    return TRUE;
}

BOOL CButton::Create(const char* text, uint32_t style, const CRect& rect, CWnd* parent, UINT id) {
    if (!parent || !parent->Widget()) return FALSE;
    if (m_ownsWidget) delete m_widget;
    auto* button = new OwnerDrawButtonWidget(*this, parent->Widget());
    const QPoint origin = ClientOrigin(parent->Widget());
    button->setGeometry(origin.x() + rect.left, origin.y() + rect.top, rect.Width(), rect.Height());
    Attach(button, int(id));
    m_ownsWidget = true;
    if (text && *text) button->setText(QString::fromUtf8(text));
    button->setEnabled((style & WS_DISABLED) == 0);
    QObject::connect(button, &QAbstractButton::clicked, button, [parent, id] {
        parent->SendMessageToWindow({MessageKind::Command, int(id), BN_CLICKED});
    });
    button->setVisible((style & WS_VISIBLE) != 0);
    return TRUE;
}

void CButton::DrawItem(DRAWITEMSTRUCT*) {}

void CButton::SetState(BOOL pressed) {
    if (auto* button = qobject_cast<QAbstractButton*>(m_widget)) button->setDown(pressed != FALSE);
}

BOOL CButton::GetState() const {
    auto* button = qobject_cast<QAbstractButton*>(m_widget);
    return button && button->isDown();
}

void CWnd::Attach(QWidget* widget, int id) {
    if (m_link) QObject::disconnect(m_link->destroyed);
    m_link.reset();
    m_widget = widget;
    m_id = id;
    if (widget) {
        // The handle outlives its window after a modal run; it must not keep a freed widget.
        m_link = std::make_unique<WidgetLink>();
        m_link->destroyed = QObject::connect(widget, &QObject::destroyed, [this] {
            if (g_capture == this) g_capture = nullptr;
            m_widget = nullptr;
            m_ownsWidget = false;
        });
    }
    if (widget && !widget->property(kHandle).isValid()) {
        widget->setProperty(kHandle, QVariant::fromValue<void*>(this));
        widget->setProperty(kControlIdProperty, id);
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
    const QPoint origin = ClientOrigin(m_widget);
    *rect = {0, 0, m_widget->width() - 2 * origin.x(), m_widget->height() - 2 * origin.y()};
}

CWnd* CWnd::GetDlgItem(int id) const {
    if (!m_widget) return nullptr;
    for (QObject* child : m_widget->children()) {
        const QVariant childId = child->property(kControlIdProperty);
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

namespace {
QComboBox* Combo(QWidget* widget) { return qobject_cast<QComboBox*>(widget); }
}  // namespace

int CComboBox::AddString(const std::string& text) {
    QComboBox* combo = Combo(m_widget);
    if (!combo) return CB_ERR;
    combo->addItem(ToQt(text), QByteArray(text.data(), qsizetype(text.size())));
    return combo->count() - 1;
}

void CComboBox::ResetContent() {
    if (QComboBox* combo = Combo(m_widget)) combo->clear();
}

int CComboBox::GetCount() const {
    QComboBox* combo = Combo(m_widget);
    return combo ? combo->count() : CB_ERR;
}

int CComboBox::GetCurSel() const {
    QComboBox* combo = Combo(m_widget);
    return combo && combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index) {
    QComboBox* combo = Combo(m_widget);
    if (!combo) return CB_ERR;
    const bool inside = index >= 0 && index < combo->count();
    combo->setCurrentIndex(inside ? index : -1);
    return inside ? index : CB_ERR;
}

std::string CComboBox::GetLBText(int index) const {
    QComboBox* combo = Combo(m_widget);
    if (!combo || index < 0 || index >= combo->count()) return {};
    return combo->itemData(index).toByteArray().toStdString();
}

namespace {

ListBoxWidget* List(QWidget* widget) { return dynamic_cast<ListBoxWidget*>(widget); }

std::string Lowered(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string ItemBytes(const QListWidgetItem* item) { return item->data(Qt::UserRole).toByteArray().toStdString(); }

QListWidgetItem* MakeItem(const std::string& text) {
    auto* item = new QListWidgetItem(ToQt(text));
    item->setData(Qt::UserRole, QByteArray(text.data(), qsizetype(text.size())));
    return item;
}

// The first item after start, wrapping round, whose lowered text passes the test.
template <class Test>
int Find(const ListBoxWidget* list, int start, const Test& test) {
    const int count = list->count();
    if (count == 0) return LB_ERR;
    const int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        if (test(Lowered(ItemBytes(list->item(i))))) return i;
    }
    return LB_ERR;
}

}  // namespace

int CListBox::AddString(const std::string& text) {
    ListBoxWidget* list = List(m_widget);
    if (!list) return LB_ERR;
    const QSignalBlocker quiet(list);  // only the user's changes notify
    int at = list->count();
    if (list->m_sorted) {
        // After every item that does not sort after it: equal texts keep their order.
        const std::string key = Lowered(text);
        int low = 0, high = list->count();
        while (low < high) {
            const int mid = (low + high) / 2;
            if (Lowered(ItemBytes(list->item(mid))) <= key) low = mid + 1;
            else high = mid;
        }
        at = low;
    }
    list->insertItem(at, MakeItem(text));
    return at;
}

int CListBox::InsertString(int index, const std::string& text) {
    ListBoxWidget* list = List(m_widget);
    if (!list || index > list->count()) return LB_ERR;
    const QSignalBlocker quiet(list);  // only the user's changes notify
    const int at = index < 0 ? list->count() : index;
    list->insertItem(at, MakeItem(text));
    return at;
}

int CListBox::DeleteString(int index) {
    ListBoxWidget* list = List(m_widget);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    const QSignalBlocker quiet(list);  // only the user's changes notify
    delete list->takeItem(index);
    return list->count();
}

void CListBox::ResetContent() {
    if (ListBoxWidget* list = List(m_widget)) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
}

int CListBox::GetCount() const {
    ListBoxWidget* list = List(m_widget);
    return list ? list->count() : LB_ERR;
}

int CListBox::GetText(int index, std::string& out) const {
    ListBoxWidget* list = List(m_widget);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    out = ItemBytes(list->item(index));
    return int(out.size());
}

std::string CListBox::GetText(int index) const {
    std::string out;
    GetText(index, out);
    return out;
}

int CListBox::GetTextLen(int index) const {
    std::string out;
    return GetText(index, out);
}

int CListBox::FindString(int start, const std::string& prefix) const {
    ListBoxWidget* list = List(m_widget);
    if (!list) return LB_ERR;
    const std::string key = Lowered(prefix);
    return Find(list, start, [&key](const std::string& text) { return text.compare(0, key.size(), key) == 0; });
}

int CListBox::FindStringExact(int start, const std::string& text) const {
    ListBoxWidget* list = List(m_widget);
    if (!list) return LB_ERR;
    const std::string key = Lowered(text);
    return Find(list, start, [&key](const std::string& item) { return item == key; });
}

int CListBox::GetCurSel() const {
    ListBoxWidget* list = List(m_widget);
    if (!list || list->selectionMode() != QAbstractItemView::SingleSelection) return LB_ERR;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? LB_ERR : list->row(selected.front());
}

int CListBox::SetCurSel(int index) {
    ListBoxWidget* list = List(m_widget);
    if (!list) return LB_ERR;
    const QSignalBlocker quiet(list);  // only the user's changes notify
    list->clearSelection();
    if (index < 0 || index >= list->count()) return LB_ERR;
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

int CListBox::GetSel(int index) const {
    ListBoxWidget* list = List(m_widget);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    return list->item(index)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int index, BOOL select) {
    ListBoxWidget* list = List(m_widget);
    if (!list || index >= list->count()) return LB_ERR;
    const QSignalBlocker quiet(list);  // only the user's changes notify
    if (index < 0) {
        for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(select != FALSE);
    } else {
        list->item(index)->setSelected(select != FALSE);
    }
    return 0;
}

int CListBox::GetSelCount() const {
    ListBoxWidget* list = List(m_widget);
    return list ? int(list->selectedItems().size()) : LB_ERR;
}

std::vector<int> CListBox::GetSelItems() const {
    std::vector<int> rows;
    ListBoxWidget* list = List(m_widget);
    if (!list) return rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

int CListBox::GetSelItems(int max, int* out) const {
    const std::vector<int> rows = GetSelItems();
    int n = 0;
    for (; n < max && n < int(rows.size()); ++n) out[n] = rows[size_t(n)];
    return n;
}

int CListBox::GetCaretIndex() const {
    ListBoxWidget* list = List(m_widget);
    return list ? std::max(list->currentRow(), 0) : LB_ERR;
}

int CListBox::SetCaretIndex(int index, BOOL) {
    ListBoxWidget* list = List(m_widget);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    const QSignalBlocker quiet(list);  // only the user's changes notify
    list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    return 0;
}

int CListBox::GetTopIndex() const {
    ListBoxWidget* list = List(m_widget);
    if (!list || list->count() == 0) return 0;
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

int CListBox::SetTopIndex(int index) {
    ListBoxWidget* list = List(m_widget);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
    return 0;
}
