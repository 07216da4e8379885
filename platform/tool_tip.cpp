#include "tool_tip.h"

#include <QWidget>

#include "qt_text.h"
#include "wnd.h"

void SetToolTipText(CWnd& control, const std::string& text) {
    if (QWidget* widget = control.Widget()) widget->setToolTip(ToQt(text));
}
