/*
 * Shows the modal message box, popup menu and file dialog through Qt, unless a hook is set to
 * answer in their place. Each kind has one hook for the whole program, empty at first;
 * ExchangeHook, overloaded on the hook's type, installs another. A set hook gets the request and
 * its result is returned as it is, with no Qt window made. The move hook is only stored here and
 * read through CurrentSystemMoveHook.
 */
#include "platform/ui_hooks.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

#include "platform/internal/qt_text.h"
#include "platform/internal/ui_hooks_impl.h"
#include "platform/window_painted.h"

namespace {

// Held inside a function, the hook is built on first use, so code that runs during static
// initialization can already set it.
MessageBoxHook& BoxHook() {
    static MessageBoxHook hook;
    return hook;
}
PopupMenuHook& MenuHook() {
    static PopupMenuHook hook;
    return hook;
}
OpenFileHook& FileHook() {
    static OpenFileHook hook;
    return hook;
}
SystemMoveHook& MoveHook() {
    static SystemMoveHook hook;
    return hook;
}

}  // namespace

// The previous hook is returned, so a caller can put it back afterwards; passing an empty one
// brings the real box back.
MessageBoxHook ExchangeHook(MessageBoxHook hook) { return std::exchange(BoxHook(), std::move(hook)); }
PopupMenuHook ExchangeHook(PopupMenuHook hook) { return std::exchange(MenuHook(), std::move(hook)); }
OpenFileHook ExchangeHook(OpenFileHook hook) { return std::exchange(FileHook(), std::move(hook)); }
SystemMoveHook ExchangeHook(SystemMoveHook hook) { return std::exchange(MoveHook(), std::move(hook)); }
// A reference to the stored hook itself, so a later exchange shows through it.
const SystemMoveHook& CurrentSystemMoveHook() { return MoveHook(); }

int ShowMessageBox(QWidget* owner, const MessageBoxRequest& request) {
    if (BoxHook()) return BoxHook()(request);
    // Reached only when a real box will show; a hooked answer does not count as a window.
    NoteWindowShowing();
    QMessageBox box(owner);
    box.setWindowTitle(ToQt(request.caption));
    box.setText(ToQt(request.text));
    // The type is one value within a mask, not separate flags, so it is compared whole. Any type
    // other than these two gets a lone OK button.
    const bool yesNoCancel = (request.type & MB_TYPEMASK) == MB_YESNOCANCEL;
    const bool yesNo = (request.type & MB_TYPEMASK) == MB_YESNO;
    if (yesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        // Escape and the close box give this button's answer; in a Yes/No box that is No.
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const UINT icon = request.type & MB_ICONMASK;
    box.setIcon(icon == MB_ICONERROR     ? QMessageBox::Critical
                : icon == MB_ICONWARNING ? QMessageBox::Warning
                : icon == MB_ICONINFORMATION ? QMessageBox::Information
                                             : QMessageBox::NoIcon);
    const int answer = box.exec();
    if (yesNo) return answer == QMessageBox::Yes ? IDYES : IDNO;
    if (!yesNoCancel) return IDOK;
    // The close box of a question is its Cancel.
    return answer == QMessageBox::Yes ? IDYES : answer == QMessageBox::No ? IDNO : IDCANCEL;
}

UINT ShowPopupMenu(QWidget* owner, const CMenu& menu, const QPoint& globalPos) {
    if (MenuHook()) return MenuHook()(menu);
    QMenu popup(owner);
    for (const CMenu::Item& item : menu.Items()) {
        if (item.flags & MF_SEPARATOR) {
            popup.addSeparator();
            continue;
        }
        // The id travels with the action and is read back below once one is chosen.
        popup.addAction(ToQt(item.text))->setData(item.id);
    }
    const QAction* chosen = popup.exec(globalPos);
    // 0 means the menu was dismissed, so an item with id 0 could not be told from that.
    return chosen ? chosen->data().toUInt() : 0;
}

std::string AskForOpenFile(QWidget* owner, const std::string& title, const std::string& filter) {
    if (FileHook()) return FileHook()(title, filter);
    const QString path = QFileDialog::getOpenFileName(owner, ToQt(title), QString(), ToQt(filter));
    // Empty when the user cancels; otherwise the path in the file system's encoding, ready for the
    // C file calls.
    return path.isEmpty() ? std::string() : QFile::encodeName(path).toStdString();
}
