#include "platform/internal/controls/list_box_widget.h"

#include <QApplication>
#include <algorithm>
#include <QKeyEvent>
#include <QScrollBar>

#include "platform/controls/list_box.h"
#include "platform/dialog.h"
#include "platform/internal/qt_text.h"
#include "text/ascii_case.h"

namespace {

// The virtual key of a Qt key, for the keys a list box reports; 0 for the others.
UINT VirtualKey(const QKeyEvent* event) {
    const int key = event->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return UINT(key);
    switch (key) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_F2: return VK_F2;
        default: return 0;
    }
}

}  // namespace

namespace {
uint64_t g_added = 0;
}  // namespace

ListBoxItem::ListBoxItem(std::string bytes)
    : m_bytes(std::move(bytes)), m_order(++g_added) {}

ListBoxItem::ListBoxItem(std::string bytes, std::string folded)
    : m_bytes(std::move(bytes)), m_order(++g_added), m_folded(std::move(folded)), m_isFolded(true) {}

ListBoxItem::ListBoxItem(const ListBoxItem& other)
    : QListWidgetItem(), m_bytes(other.m_bytes), m_order(other.m_order), m_folded(other.m_folded),
      m_isFolded(other.m_isFolded), m_shown(other.m_shown), m_decoded(other.m_decoded) {}

const std::string& ListBoxItem::Folded() const {
    if (!m_isFolded) {
        m_folded = FoldedAscii(m_bytes);
        m_isFolded = true;
    }
    return m_folded;
}

QVariant ListBoxItem::data(int role) const {
    if (role != Qt::DisplayRole) return QListWidgetItem::data(role);
    if (!m_decoded) {
        m_shown = ToQt(m_bytes);
        m_decoded = true;
    }
    return m_shown;
}

bool ListBoxItem::operator<(const QListWidgetItem& other) const {
    const auto& that = static_cast<const ListBoxItem&>(other);
    if (m_rank >= 0 && that.m_rank >= 0) return m_rank < that.m_rank;
    const std::string& mine = Folded();
    const std::string& theirs = that.Folded();
    if (mine != theirs) return mine < theirs;
    return m_order < that.m_order;
}

ListBoxWidget::ListBoxWidget(CDialog& dialog, int id, uint32_t style, QWidget* parent)
    : QListWidget(parent), m_dialog(dialog), m_id(id) {
    m_sorted = (style & LBS_SORT) != 0;
    m_wantsKeys = (style & LBS_WANTKEYBOARDINPUT) != 0;
    setSelectionMode((style & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setFrameShape((style & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
    setUniformItemSizes(true);
    // A list box scrolls by rows: its vertical scroll position is its top row.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    if (style & LBS_NOTIFY) {
        connect(this, &QListWidget::itemSelectionChanged, this, [this] {
            // The view scrolls to its new current row only after it told of the new selection;
            // the row is brought into view first, so that the dialog reads the position the list
            // will show (a list kept beside it lagged one step behind).
            const QModelIndex current = currentIndex();
            if (current.isValid() && selectionModel()->isSelected(current)) scrollTo(current);
            m_dialog.SendMessageToWindow({MessageKind::Command, m_id, LBN_SELCHANGE});
        });
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            // The program's own scrolling (SetScrollPos, SetTopIndex) blocks the list's signals.
            if (!signalsBlocked())
                m_dialog.SendMessageToWindow({MessageKind::Command, m_id, LBN_SCROLLED});
        });
        connect(this, &QListWidget::itemDoubleClicked, this,
                [this] { m_dialog.SendMessageToWindow({MessageKind::Command, m_id, LBN_DBLCLK}); });
    }
}

bool ListBoxWidget::TypingAhead() const {
    return !m_typed.isEmpty() && m_sinceTyped.isValid() && m_sinceTyped.elapsed() < QApplication::keyboardInputInterval();
}

void ListBoxWidget::keyboardSearch(const QString& typed) {
    if (typed.isEmpty() || count() == 0) return;
    const bool goesOn = TypingAhead();
    m_typed = goesOn ? m_typed + typed : typed;
    m_sinceTyped.start();
    // "aaa" steps through the rows that begin with "a", as a list box does.
    const bool oneLetter = m_typed.count(m_typed.front()) == m_typed.size();
    const QString key = oneLetter ? m_typed.left(1) : m_typed;
    const int current = currentRow();
    // A new search, or the same letter again, starts after the selected row; a longer one may stay
    // on it. With nothing selected, the caret's own row is the first candidate.
    const bool onRow = current >= 0 && selectionModel()->isRowSelected(current);
    const int start = !onRow ? std::max(current, 0) : (oneLetter ? current + 1 : current);
    for (int n = 0; n < count(); ++n) {
        const int row = (start + n) % count();
        const QString text = item(row)->data(Qt::DisplayRole).toString();
        const QString name = text.mid(text.lastIndexOf('/') + 1);
        if (text.startsWith(key, Qt::CaseInsensitive) || name.startsWith(key, Qt::CaseInsensitive)) {
            setCurrentIndex(model()->index(row, 0));
            return;
        }
    }
}

bool ListBoxWidget::SelectsTheCaretRow(int key) const {
    return (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Home) && count() > 0 &&
           !selectionModel()->hasSelection();
}

void ListBoxWidget::keyPressEvent(QKeyEvent* event) {
    const UINT key = VirtualKey(event);
    // Escape is the dialog's.
    if (key == VK_ESCAPE) {
        event->ignore();
        return;
    }
    // A key that types nothing ends a name typed ahead.
    if (event->text().isEmpty() || !event->text().front().isPrint()) m_typed.clear();
    // Space in the middle of a name typed ahead is part of the name, not the dialog's key.
    if (key == VK_SPACE && TypingAhead() && event->modifiers() == Qt::NoModifier) {
        keyboardSearch(" ");
        return;
    }
    if (m_wantsKeys && key != 0) {
        Message message{MessageKind::VKeyToItem, int(key), currentRow()};
        // The member the dialog bound to this list, when it bound one.
        message.listBox = dynamic_cast<CListBox*>(m_dialog.GetDlgItem(m_id));
        m_dialog.SendMessageToWindow(message);
        if (message.result == -2) return;
        if (message.result >= 0) {
            setCurrentRow(int(message.result), QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
    // Enter that the dialog's handler left alone goes on to the dialog: its default button.
    if (key == VK_RETURN) {
        event->ignore();
        return;
    }
    // Down into a list that has nothing selected selects its first row (the caret's row), and
    // Home its first: the toolkit's caret already sits there, so the key moved past it or not at all.
    if (SelectsTheCaretRow(event->key()) && event->modifiers() == Qt::NoModifier) {
        const int row = event->key() == Qt::Key_Home || currentRow() < 0 ? 0 : currentRow();
        setCurrentIndex(model()->index(row, 0));
        return;
    }
    QListWidget::keyPressEvent(event);
}
