/*
 * Makes a display area at run time as a child of the parent's widget, replacing one made earlier.
 */
#include "platform/controls/static_control.h"

#include "platform/internal/surface_widgets.h"
#include "platform/internal/widget_properties.h"

BOOL CStatic::Create(const char* text, uint32_t style, const CRect& rect, CWnd* parent, UINT id) {
    if (!parent || !parent->Widget()) return FALSE;
    if (m_ownsWidget) delete m_widget;
    auto* area = new DisplayAreaWidget(parent->Widget());
    const QPoint origin = ClientOrigin(parent->Widget());
    // Qt places children from the widget's corner, so a client origin of (1, 1) puts left 10 at x
    // 11.
    area->setGeometry(origin.x() + rect.left, origin.y() + rect.top, rect.Width(), rect.Height());
    Attach(area, int(id));
    m_ownsWidget = true;
    if (text && *text) SetWindowText(text);
    // Qt keeps a child added to a visible parent hidden until told otherwise.
    area->setVisible((style & WS_VISIBLE) != 0);
    return TRUE;
}
