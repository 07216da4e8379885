/*
 * Places a toolkit button inside the parent's client area and turns its clicks into Command
 * messages that carry the button's id. Until a widget is attached, the state setters do nothing
 * and GetCheck gives -1.
 */
#include "platform/controls/button.h"

#include <QAbstractButton>

#include "platform/internal/surface_widgets.h"
#include "platform/internal/widget_properties.h"

BOOL CButton::Create(const char* text, uint32_t style, const CRect& rect, CWnd* parent, UINT id) {
    if (!parent || !parent->Widget()) return FALSE;
    // A repeated Create replaces the button it made before; a widget this object does not own is
    // left alone.
    if (m_ownsWidget) delete m_widget;
    auto* button = new OwnerDrawButtonWidget(*this, parent->Widget());
    const QPoint origin = ClientOrigin(parent->Widget());
    button->setGeometry(origin.x() + rect.left, origin.y() + rect.top, rect.Width(), rect.Height());
    Attach(button, int(id));
    m_ownsWidget = true;
    if (text && *text) button->setText(QString::fromUtf8(text));
    button->setEnabled((style & WS_DISABLED) == 0);
    // With the button as context the connection ends with it; parent is a bare pointer and must
    // still exist at a click.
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

void CButton::SetCheck(int check) {
    // Any value other than BST_CHECKED is stored as BST_UNCHECKED.
    if (auto* button = dynamic_cast<OwnerDrawButtonWidget*>(m_widget)) button->SetCheckState(check == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
}

int CButton::GetCheck() const {
    auto* button = dynamic_cast<OwnerDrawButtonWidget*>(m_widget);
    return button ? button->CheckState() : -1;
}
