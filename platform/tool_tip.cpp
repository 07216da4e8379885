/*
 * Sets the text on the control's widget; without a widget, nothing happens.
 */
#include "platform/tool_tip.h"

#include <QWidget>

#include "platform/internal/qt_text.h"
#include "platform/wnd.h"

void SetToolTipText(CWnd& control, const std::string& text) {
    if (QWidget* widget = control.Widget()) widget->setToolTip(ToQt(text));
}
