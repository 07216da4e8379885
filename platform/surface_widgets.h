#pragma once
// Inside the layer only: widgets that show a backing image, which device contexts draw into.

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

class CWnd;
class CButton;

// The backing image of any widget, made (and kept at the widget's size) on first use.
QImage* SurfaceOf(QWidget* widget);
// Draws a widget's backing image, if it has one.
void PaintSurface(QWidget* widget);

// A display area: shows what is drawn into it and lets the pointer through to its owner.
class DisplayAreaWidget : public QWidget {
public:
    explicit DisplayAreaWidget(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A push button that its CButton paints (DrawItem) whenever it needs painting.
class OwnerDrawButtonWidget : public QAbstractButton {
public:
    OwnerDrawButtonWidget(CButton& owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CButton& m_owner;
};
