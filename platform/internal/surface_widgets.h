#pragma once
// Inside the layer only: widgets that show a backing image, which device contexts draw into.

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

#include "platform/win_types.h"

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
    // Its window text is what it shows, for assistive technology to read.
    void changeEvent(QEvent* event) override;
};

// A push button that its CButton paints (DrawItem) whenever it needs painting.
class OwnerDrawButtonWidget : public QAbstractButton {
public:
    OwnerDrawButtonWidget(CButton& owner, QWidget* parent);
    // BST_CHECKED or BST_UNCHECKED for a button that shows a state, -1 for one that shows none;
    // what assistive technology is told.
    int CheckState() const { return m_check; }
    void SetCheckState(int check);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The wheel turns for the button's window, as the window system sends a turn to the window
    // with the focus, never to a button.
    void wheelEvent(QWheelEvent* event) override;

private:
    CButton& m_owner;
    int m_check = -1;
};

// Tells assistive technology what the owner-drawn widgets are: a display area is a label whose
// text is its window text, an owner-drawn button a push button named by its text, checked when
// its state is. Once per program; the widgets ask for it when made.
void InstallSurfaceAccessibility();
