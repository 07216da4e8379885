// The scroll bars of the windows that scroll: list boxes, and any scroll area.
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

#include "platform/wnd.h"

namespace {

QScrollBar* Bar(QWidget* widget, int bar) {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (!area) return nullptr;
    return bar == SB_VERT ? area->verticalScrollBar() : bar == SB_HORZ ? area->horizontalScrollBar() : nullptr;
}

}  // namespace

int CWnd::GetScrollPos(int bar) const {
    const QScrollBar* scroll = Bar(m_widget, bar);
    return scroll ? scroll->value() : 0;
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) {
    QScrollBar* scroll = Bar(m_widget, bar);
    if (!scroll) return 0;
    const int previous = scroll->value();
    {
        // A scroll by program tells the window's owner nothing; the view still follows its bar.
        const QSignalBlocker quiet(m_widget);
        scroll->setValue(pos);
    }
    if (redraw) m_widget->update();
    return previous;
}
