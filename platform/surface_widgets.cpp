/*
 * Gives widgets a backing image that drawing code fills at any time and a paint event copies to
 * the screen. The image hangs on the widget as a dynamic property, so any QWidget can have one:
 * SurfaceOf makes or resizes it, PaintSurface only shows it. A display area just shows what was
 * drawn earlier, while an owner-drawn button has its CButton draw into the image anew at each
 * paint. Both also report changes to assistive technology while it is active.
 */
#include "platform/internal/surface_widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QWheelEvent>
#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <QVariant>

#include "platform/controls/button.h"
#include "platform/gdi.h"
#include "platform/wnd.h"

namespace {
constexpr char kSurface[] = "ondelle_surface";
}

QImage* SurfaceOf(QWidget* widget) {
    auto* surface = static_cast<QImage*>(widget->property(kSurface).value<void*>());
    if (!surface) {
        surface = new QImage(widget->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        surface->fill(Qt::black);
        widget->setProperty(kSurface, QVariant::fromValue<void*>(surface));
        // The property holds a bare pointer, so the image is freed by hand when its widget goes.
        QObject::connect(widget, &QObject::destroyed, [surface] { delete surface; });
    } else if (surface->size() != widget->size() && !widget->size().isEmpty()) {
        // Keep what was drawn where it still fits.
        QImage grown(widget->size(), QImage::Format_RGB32);
        grown.fill(Qt::black);
        // The temporary painter ends with this statement, before the image is copied. Assigning
        // into the existing QImage keeps its address, which the property and the destroyed handler
        // hold.
        QPainter(&grown).drawImage(0, 0, *surface);
        *surface = grown;
    }
    return surface;
}

void PaintSurface(QWidget* widget) {
    auto* surface = static_cast<QImage*>(widget->property(kSurface).value<void*>());
    if (!surface) return;
    QPainter painter(widget);
    // The one place where pixel art meets the screen: on a high-density screen each pixel
    // becomes a square of whole device pixels, never a smoothed blur.
    const int factor = std::max(1, int(painter.device()->devicePixelRatioF()));
    if (factor == 1) {
        painter.drawImage(0, 0, *surface);
        return;
    }
    QImage scaled = surface->scaled(surface->size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // At factor 2 a 100x20 image is now 200x40 pixels; the ratio makes it cover 100x20 units
    // again.
    scaled.setDevicePixelRatio(factor);
    painter.drawImage(0, 0, scaled);
}

DisplayAreaWidget::DisplayAreaWidget(QWidget* parent) : QWidget(parent) {
    InstallSurfaceAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DisplayAreaWidget::paintEvent(QPaintEvent*) { PaintSurface(this); }

void DisplayAreaWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The window title serves as the area's accessible name, so a new title is announced as a new
    // name.
    if (event->type() != QEvent::WindowTitleChange || !QAccessible::isActive()) return;
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

OwnerDrawButtonWidget::OwnerDrawButtonWidget(CButton& owner, QWidget* parent) : QAbstractButton(parent), m_owner(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click or the Tab key leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    InstallSurfaceAccessibility();
}

void OwnerDrawButtonWidget::SetCheckState(int check) {
    if (m_check == check) return;
    const bool wasCheckable = m_check >= 0, wasChecked = m_check == BST_CHECKED;
    m_check = check;
    if (!QAccessible::isActive()) return;
    // The event carries which states changed, not their new values: going from -1 (not checkable)
    // to BST_CHECKED marks both, from unchecked to checked only the second.
    QAccessible::State changed;
    changed.checkable = wasCheckable != (m_check >= 0);
    changed.checked = wasChecked != (m_check == BST_CHECKED);
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void OwnerDrawButtonWidget::paintEvent(QPaintEvent*) {
    CDC dc;
    // SurfaceOf also fits the image to the button's present size, so DrawItem gets a rectangle
    // that matches it.
    dc.AttachImage(SurfaceOf(this), &m_owner);
    DRAWITEMSTRUCT item;
    item.CtlID = UINT(m_owner.GetDlgCtrlID());
    item.hwndItem = &m_owner;
    item.hDC = &dc;
    item.rcItem = {0, 0, width(), height()};
    if (isDown()) item.itemState |= ODS_SELECTED;
    if (!isEnabled()) item.itemState |= ODS_DISABLED;
    if (hasFocus()) item.itemState |= ODS_FOCUS;
    m_owner.DrawItem(&item);
    PaintSurface(this);
}

void OwnerDrawButtonWidget::wheelEvent(QWheelEvent* event) {
    QWidget* top = window();
    // A button that is its own top-level window would send the event to itself without end.
    if (top == this) {
        event->ignore();
        return;
    }
    QWheelEvent forwarded(top->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                          event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                          event->inverted());
    QApplication::sendEvent(top, &forwarded);
    // Qt learns from this whether the window took the wheel turn.
    event->setAccepted(forwarded.isAccepted());
}
