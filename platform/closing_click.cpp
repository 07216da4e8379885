/*
 * Swallows the second press of a double click whose first click closed a window, so that it does
 * not reach whatever lies beneath. An application-wide event filter notes the time and place of
 * the latest release until WindowClosed arms it. After that, a press soon and near enough is eaten
 * together with its release, and the guard then deletes itself.
 */
#include "platform/internal/closing_click.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>

ClosingClickGuard::ClosingClickGuard() { qApp->installEventFilter(this); }

void ClosingClickGuard::Finish() {
    m_finished = true;
    // Deletion waits for the event loop; until then m_finished lets mouse events through.
    deleteLater();
}

void ClosingClickGuard::WindowClosed() {
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (!m_sinceRelease.isValid() || m_sinceRelease.elapsed() > interval) {
        Finish();
        return;
    }
    m_closed = true;
    // The guard ends once the double-click time is over (or with the press it ate).
    QTimer::singleShot(interval - int(m_sinceRelease.elapsed()) + 1, this, [this] {
        // While a press is being eaten, its release ends the guard instead.
        if (!m_eating) Finish();
    });
}

bool ClosingClickGuard::eventFilter(QObject*, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    if (m_finished) return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (!m_closed) {
        if (type == QEvent::MouseButtonRelease) {
            m_sinceRelease.start();
            m_releasedAt = mouse->globalPosition();
        }
        return false;
    }
    if (m_eating) {
        if (type == QEvent::MouseButtonRelease) Finish();
        return true;
    }
    // The press of this release was not eaten, so its receiver gets the release too.
    if (type == QEvent::MouseButtonRelease) return false;
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    const QPointF moved = mouse->globalPosition() - m_releasedAt;
    if (m_sinceRelease.elapsed() > interval || moved.manhattanLength() > distance) {
        Finish();
        return false;
    }
    m_eating = true;
    return true;
}
