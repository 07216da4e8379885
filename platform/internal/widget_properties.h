#pragma once
// Inside the layer only: what the layer keeps on its widgets, read in more than one file.

#include <QPoint>
#include <QWidget>

// The CWnd the layer hands out for a widget: a member bound by DDX_Control once there is one.
constexpr char kHandleProperty[] = "ondelle_handle";
// The control id a widget was made with (0 when none).
constexpr char kControlIdProperty[] = "ondelle_control_id";
// Set once a window was placed by SetWindowPos: a dialog that placed itself is not centred.
constexpr char kPlacedProperty[] = "ondelle_placed";
// Where the client area starts inside a window: one pixel in for a thin border.
constexpr char kClientOriginProperty[] = "ondelle_client_origin";

inline int ControlIdOf(const QWidget* widget) { return widget->property(kControlIdProperty).toInt(); }
inline QPoint ClientOrigin(const QWidget* widget) { return widget->property(kClientOriginProperty).toPoint(); }
