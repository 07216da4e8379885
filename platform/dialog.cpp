#include "platform/dialog.h"

#include <cmath>
#include <limits>
#include <memory>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QMoveEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVariant>

#include "platform/app.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/controls/static_control.h"
#include "platform/drop.h"
#include "platform/internal/closing_click.h"
#include "platform/internal/controls/combo_box_widget.h"
#include "platform/internal/controls/list_box_widget.h"
#include "platform/internal/dialog_window.h"
#include "platform/internal/icon_pixmap.h"
#include "platform/internal/qt_text.h"
#include "platform/internal/surface_widgets.h"
#include "platform/internal/widget_properties.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/shell/file_url.h"
#include <QComboBox>
#include "platform/internal/ui_hooks_impl.h"
#include "platform/window_painted.h"

namespace {

constexpr char kDefaultButton[] = "ondelle_default_button";

// Dialog base units: the average width of the dialog font's letters and its height. Four
// horizontal dialog units are one average width, eight vertical ones one height.
struct BaseUnits {
    int x = 6, y = 13;
};

BaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect ToPixels(const DialogUnits& du, BaseUnits base) {
    return {du.x * base.x / 4, du.y * base.y / 8, du.cx * base.x / 4, du.cy * base.y / 8};
}

// A control of a template: its widget and the handle of its kind, so that GetDlgItem gives what
// its kind is.
struct MadeControl {
    QWidget* widget = nullptr;
    std::unique_ptr<CWnd> handle;
};

void SendCommand(CDialog& dialog, int id, int code) { dialog.SendMessageToWindow({MessageKind::Command, id, code}); }

MadeControl MakeLeftStatic(const ControlTemplate&, QWidget* parent, CDialog&) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return {label, std::make_unique<CStatic>()};
}

MadeControl MakeIconStatic(const ControlTemplate& item, QWidget* parent, CDialog&) {
    auto* label = new QLabel(parent);
    if (HICON icon = LoadIconResource(std::stoi(item.text.empty() ? "0" : item.text)))
        label->setPixmap(IconPixmap(icon));
    return {label, std::make_unique<CStatic>()};
}

MadeControl MakeEdit(const ControlTemplate& item, QWidget* parent, CDialog& dialog) {
    auto* edit = new QLineEdit(parent);
    // An edit control has no length limit of its own; Qt's default of 32767 would cut a long text
    // that the user never touched.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setFrame((item.style & WS_BORDER) != 0);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [&dialog, id = item.id] { SendCommand(dialog, id, EN_CHANGE); });
    return {edit, std::make_unique<CEdit>()};
}

MadeControl MakePushButton(const ControlTemplate& item, QWidget* parent, CDialog& dialog) {
    auto* button = new QPushButton(parent);
    // Enter is the dialog's to handle, as the dialog manager does.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setProperty(kDefaultButton, item.kind == Control::DefPushButton);
    QObject::connect(button, &QPushButton::clicked, button, [&dialog, id = item.id] { SendCommand(dialog, id, BN_CLICKED); });
    return {button, std::make_unique<CButton>()};
}

MadeControl MakeOwnerDrawButton(const ControlTemplate& item, QWidget* parent, CDialog& dialog) {
    auto handle = std::make_unique<CButton>();
    auto* button = new OwnerDrawButtonWidget(*handle, parent);
    QObject::connect(button, &QAbstractButton::clicked, button, [&dialog, id = item.id] { SendCommand(dialog, id, BN_CLICKED); });
    return {button, std::move(handle)};
}

MadeControl MakeComboBox(const ControlTemplate& item, QWidget* parent, CDialog& dialog) {
    auto* combo = new ComboBoxWidget(parent);
    combo->setEditable(false);
    // Choosing an item accepts it, as a drop-down list's selection-end-OK does.
    QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo,
                     [&dialog, id = item.id] { SendCommand(dialog, id, CBN_SELENDOK); });
    return {combo, std::make_unique<CComboBox>()};
}

MadeControl MakeListBox(const ControlTemplate& item, QWidget* parent, CDialog& dialog) {
    return {new ListBoxWidget(dialog, item.id, item.style, parent), std::make_unique<CListBox>()};
}

MadeControl MakeDisplayArea(const ControlTemplate&, QWidget* parent, CDialog&) {
    return {new DisplayAreaWidget(parent), std::make_unique<CStatic>()};
}

MadeControl MakeControl(const ControlTemplate& item, QWidget* parent, CDialog& dialog) {
    MadeControl made;
    switch (item.kind) {
        case Control::LeftStatic: made = MakeLeftStatic(item, parent, dialog); break;
        case Control::IconStatic: made = MakeIconStatic(item, parent, dialog); break;
        case Control::Edit: made = MakeEdit(item, parent, dialog); break;
        case Control::PushButton:
        case Control::DefPushButton: made = MakePushButton(item, parent, dialog); break;
        case Control::OwnerDrawButton: made = MakeOwnerDrawButton(item, parent, dialog); break;
        case Control::ComboBox: made = MakeComboBox(item, parent, dialog); break;
        case Control::ListBox: made = MakeListBox(item, parent, dialog); break;
        case Control::DisplayArea: made = MakeDisplayArea(item, parent, dialog); break;
    }
    const bool focusable = item.kind == Control::Edit || item.kind == Control::PushButton ||
                           item.kind == Control::DefPushButton || item.kind == Control::ComboBox ||
                           item.kind == Control::ListBox;
    made.widget->setFocusPolicy(!focusable ? Qt::NoFocus : (item.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    made.widget->setEnabled((item.style & WS_DISABLED) == 0);
    return made;
}

}  // namespace

DialogWindow::DialogWindow(CDialog& owner, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_owner(owner) {}

int DialogWindow::EnterCommand() const {
    // A focused push button takes Enter; otherwise the default button; otherwise IDOK.
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) return ControlIdOf(focused);
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->property(kDefaultButton).toBool()) return ControlIdOf(button);
    return IDOK;
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            m_owner.SendMessageToWindow({MessageKind::Command, EnterCommand(), BN_CLICKED});
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            m_owner.SendMessageToWindow({MessageKind::Command, IDCANCEL, BN_CLICKED});
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // The dialog decides: a dialog that ignores the close request stays open.
    event->ignore();
    m_owner.SendMessageToWindow({MessageKind::Close});
}

void DialogWindow::setVisible(bool visible) {
    if (visible && !isVisible()) NoteWindowShowing();
    QDialog::setVisible(visible);
}

void DialogWindow::reject() { m_owner.SendMessageToWindow({MessageKind::Command, IDCANCEL, BN_CLICKED}); }

void DialogWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptDrops() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void DialogWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptDrops() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void DialogWindow::dropEvent(QDropEvent* event) {
    if (!acceptDrops() || !event->mimeData()->hasUrls()) return;
    auto drop = std::make_shared<DropFiles>();
    // A dropped item that is no local file keeps its place, as its address: it opens as no file.
    // The list is read as the bytes it came in: the toolkit's URLs are text, and a name that is
    // not UTF-8 (caf%E9.wav) came out of them as another name that names nothing.
    const auto add = [&drop](std::string_view url) {
        std::optional<std::string> path = FileUrlPath(url);
        drop->paths.push_back(path ? std::move(*path) : std::string(url));
    };
    const QMimeData* mime = event->mimeData();
    if (mime->hasFormat("text/uri-list")) {
        const QByteArray bytes = mime->data("text/uri-list");
        std::string_view list(bytes.constData(), size_t(bytes.size()));
        for (std::string_view url = NextUriListLine(list); !url.empty(); url = NextUriListLine(list)) add(url);
    } else {
        for (const QUrl& url : mime->urls()) add(url.toEncoded().toStdString());
    }
    event->acceptProposedAction();
    // Posted, as the shell posts its drop message: the drag ends first. A handler that runs a
    // modal dialog inside the window system's drop, which takes a second drop, crashed the
    // toolkit when the first one came to its end.
    QMetaObject::invokeMethod(
        this, [this, drop] { m_owner.SendMessageToWindow({MessageKind::DropFiles, 0, 0, drop.get()}); },
        Qt::QueuedConnection);
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event) {
    // The window menu belongs to windows that have one.
    if (!(m_owner.m_template.style & WS_SYSMENU)) {
        event->ignore();
        return;
    }
    const UINT chosen = ShowPopupMenu(this, *m_owner.GetSystemMenu(FALSE), event->globalPos());
    if (chosen) m_owner.SendMessageToWindow({MessageKind::SysCommand, int(chosen)});
}

void DialogWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // As the window system does: erase first, then paint, then show what they drew.
    Message erase{MessageKind::EraseBkgnd};
    erase.dc = m_owner.GetDC();
    m_owner.SendMessageToWindow(erase);
    m_owner.ReleaseDC(erase.dc);
    m_owner.SendMessageToWindow({MessageKind::Paint});
    PaintSurface(this);
    NoteWindowPainted();
}

void DialogWindow::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    Message moved{MessageKind::Move};
    const QPoint client = mapToGlobal(ClientOrigin(this));
    moved.point = {client.x(), client.y()};
    m_owner.SendMessageToWindow(moved);
}

namespace {

// The pixel under the pointer: at two or more device pixels to a pixel the position has a
// fraction, and rounding it would hit the pixel to the right half the time.
QPoint PixelAt(const QPointF& position) { return {int(std::floor(position.x())), int(std::floor(position.y()))}; }

}  // namespace

void DialogWindow::SendPointer(MessageKind kind, QMouseEvent* event) {
    const QPoint at = PixelAt(event->position()) - ClientOrigin(this);
    Message message{kind};
    message.point = {at.x(), at.y()};
    message.flags = (event->buttons() & Qt::LeftButton) ? MK_LBUTTON : 0;
    m_owner.SendMessageToWindow(message);
}

void DialogWindow::mouseMoveEvent(QMouseEvent* event) { SendPointer(MessageKind::MouseMove, event); }

void DialogWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) SendPointer(MessageKind::LButtonDown, event);
    else QDialog::mousePressEvent(event);
}

void DialogWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) SendPointer(MessageKind::LButtonUp, event);
    else QDialog::mouseReleaseEvent(event);
}

void DialogWindow::wheelEvent(QWheelEvent* event) {
    const int turn = event->angleDelta().y();
    if (turn == 0) {
        event->ignore();
        return;
    }
    const QPoint at = PixelAt(event->position()) - ClientOrigin(this);
    Message message{MessageKind::MouseWheel};
    message.code = turn;
    message.point = {at.x(), at.y()};
    message.flags = (event->buttons() & Qt::LeftButton) ? MK_LBUTTON : 0;
    m_owner.SendMessageToWindow(message);
    event->setAccepted(message.result > 0);
}

CDialog::CDialog(const DialogTemplate& dialogTemplate, CWnd* parent) : m_template(dialogTemplate), m_parent(parent) {}

CDialog::~CDialog() { delete m_window; }

void CDialog::Build() {
    delete m_window;
    m_items.clear();
    m_ended = false;
    m_result = 0;
    CWnd* owner = Owner();
    QWidget* parentWidget = owner ? owner->Widget() : nullptr;
    // A window of its own, with a task-bar entry, when nothing owns it.
    Qt::WindowFlags flags = (parentWidget ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    // WS_CAPTION is a border and a dialog frame together; a thin border alone is no caption.
    const bool caption = (m_template.style & WS_CAPTION) == WS_CAPTION;
    if (caption) flags |= Qt::WindowTitleHint;
    if (m_template.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (!caption) flags |= Qt::FramelessWindowHint;
    m_window = new DialogWindow(*this, parentWidget, flags);
    // Pointer moves arrive without a button held, as the window system sends them.
    m_window->setMouseTracking(true);
    Attach(m_window, m_template.id);
    QFont font = QApplication::font();
    font.setPointSize(m_template.fontPoints);
    m_window->setFont(font);
    const BaseUnits base = BaseUnitsOf(font);
    m_window->setWindowTitle(QString::fromUtf8(m_template.caption.c_str()));
    m_window->setFixedSize(ToPixels(m_template.rect, base).size());
    // A thin border without a caption: the client area starts one pixel in.
    if ((m_template.style & WS_CAPTION) == WS_BORDER)
        m_window->setProperty(kClientOriginProperty, QPoint(1, 1));
    for (const ControlTemplate& item : m_template.controls) {
        MadeControl made = MakeControl(item, m_window, *this);
        QRect geometry = ToPixels(item.rect, base);
        // A drop-down list's height counts its dropped list; closed, it is one line high.
        if (auto* combo = dynamic_cast<ComboBoxWidget*>(made.widget)) {
            const int closed = combo->sizeHint().height();
            combo->m_droppedHeight = std::max(0, geometry.height() - closed);
            geometry.setHeight(closed);
        }
        made.widget->setGeometry(geometry);
        made.handle->Attach(made.widget, item.id);
        if (!item.text.empty() && item.kind != Control::IconStatic) made.handle->SetWindowText(item.text);
        m_items.push_back(std::move(made.handle));
    }
    // Controls that take files dropped from the shell hand them to the dialog.
    bool acceptsFiles = (m_template.exStyle & WS_EX_ACCEPTFILES) != 0;
    for (const ControlTemplate& item : m_template.controls) acceptsFiles = acceptsFiles || (item.exStyle & WS_EX_ACCEPTFILES);
    if (acceptsFiles) DragAcceptFiles(TRUE);
    for (const Accelerator& accelerator : m_template.accelerators) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromStdString(accelerator.key)), m_window);
        const int command = accelerator.command;
        QObject::connect(shortcut, &QShortcut::activated, m_window,
                         [this, command] { SendMessageToWindow({MessageKind::Command, command, BN_CLICKED}); });
    }
}

CWnd* CDialog::Owner() const {
    if (m_parent) return m_parent;
    // A dialog made without a parent opens over the application's main window.
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd && app->m_pMainWnd != this ? app->m_pMainWnd : nullptr;
}

void CDialog::PlaceOnScreen() {
    if (m_window->property(kPlacedProperty).toBool()) return;
    CWnd* ownerWnd = Owner();
    QWidget* owner = ownerWnd ? ownerWnd->Widget() : nullptr;
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    QRect frame(QPoint(0, 0), m_window->size());
    if (m_template.rect.x == 0 && m_template.rect.y == 0) {
        frame.moveCenter(owner ? owner->frameGeometry().center() : work.center());
    } else {
        const BaseUnits base = BaseUnitsOf(m_window->font());
        const QPoint origin = owner ? owner->mapToGlobal(QPoint(0, 0)) : work.topLeft();
        frame.moveTopLeft(origin + ToPixels(m_template.rect, base).topLeft());
    }
    // Keep the whole window on the work area.
    frame.moveLeft(std::max(work.left(), std::min(frame.left(), work.right() - frame.width() + 1)));
    frame.moveTop(std::max(work.top(), std::min(frame.top(), work.bottom() - frame.height() + 1)));
    m_window->move(frame.topLeft());
}

BOOL CDialog::OnInitDialog() {
    CDataExchange dx(*this);
    DoDataExchange(&dx);
    return TRUE;
}

static void FocusFirstTabStop(QWidget* window) {
    for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->focusPolicy() == Qt::StrongFocus && child->isEnabled()) {
            child->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

int CDialog::DoModal() {
    Build();
    if (!m_window) return -1;
    // The pointer goes to the window that now runs, as the window system gives it to the active one.
    ReleaseCapture();
    m_modal = true;
    const BOOL setFocus = OnInitDialog();
    if (!m_ended) {
        PlaceOnScreen();
        // Modal from the moment it shows: exec() on a window already shown would leave the
        // other windows taking input, and a second DoModal could then pull this one away.
        m_window->setWindowModality(Qt::ApplicationModal);
        m_window->show();
        if (setFocus) FocusFirstTabStop(m_window);
        auto* closingClick = new ClosingClickGuard;
        m_window->exec();
        closingClick->WindowClosed();
    }
    m_modal = false;
    // The window is gone after a modal run; a later DoModal builds it anew. Gone from the screen
    // now, not once what the caller tears down next has finished.
    m_window->hide();
    QGuiApplication::sync();
    m_window->deleteLater();
    m_window = nullptr;
    Attach(nullptr, m_template.id);
    for (CWnd* control : m_bound) control->Attach(nullptr, control->GetDlgCtrlID());
    m_bound.clear();
    m_items.clear();
    return m_result;
}

BOOL CDialog::Create() {
    Build();
    const BOOL setFocus = OnInitDialog();
    PlaceOnScreen();
    if (!m_ended) m_window->show();
    if (setFocus) FocusFirstTabStop(m_window);
    return TRUE;
}

void CDialog::EndDialog(int result) {
    m_result = result;
    m_ended = true;
    if (!m_window) return;
    if (m_modal && m_window->isVisible())
        m_window->done(result);
    else
        m_window->hide();
}

bool CDialog::TakesMessage(const Message& message) const {
    if (!m_ended) return true;
    // An ended dialog is a window on its way out, as one the window system has destroyed: input
    // still queued for it (a second click on the button that ended it) does nothing.
    switch (message.kind) {
        case MessageKind::Command:
        case MessageKind::DropFiles:
        case MessageKind::SysCommand:
        case MessageKind::Close:
        case MessageKind::VKeyToItem:
        case MessageKind::MouseMove:
        case MessageKind::LButtonDown:
        case MessageKind::LButtonUp:
            return false;
        default:
            return true;
    }
}

void CDialog::PostDropFiles(const std::vector<std::string>& paths) {
    if (!m_window) return;
    QTimer::singleShot(0, m_window, [this, paths] { DeliverDrop(paths); });
}

void CDialog::DeliverDrop(const std::vector<std::string>& paths) {
    // Nothing can be dropped on a window that another one's modal run has disabled: the drop
    // waits for that run to end.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != m_window) {
        constexpr int kRetryMs = 200;
        QTimer::singleShot(kRetryMs, m_window, [this, paths] { DeliverDrop(paths); });
        return;
    }
    DropFiles drop{paths};
    SendMessageToWindow({MessageKind::DropFiles, 0, 0, &drop});
}

void CDialog::DefaultHandling(const Message& message) {
    switch (message.kind) {
        case MessageKind::Command:
            if (message.id == IDOK && message.code == BN_CLICKED) OnOK();
            if (message.id == IDCANCEL && message.code == BN_CLICKED) OnCancel();
            break;
        case MessageKind::Close:
            // As the dialog manager does: the close box is Cancel.
            SendMessageToWindow({MessageKind::Command, IDCANCEL, BN_CLICKED});
            break;
        default:
            CWnd::DefaultHandling(message);
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    CWnd* item = dx->Dialog().GetDlgItem(id);
    QWidget* widget = item ? item->Widget() : nullptr;
    control.Attach(widget, id);
    // From now on GetDlgItem and the control's notifications name the member, so that a handler
    // can tell its controls apart by comparing with its members.
    if (widget) widget->setProperty(kHandleProperty, QVariant::fromValue<void*>(&control));
    dx->Dialog().m_bound.push_back(&control);
}
