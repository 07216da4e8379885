#pragma once
// Inside the layer only: a click that closes a modal window is not also a click on the window
// beneath it. The second press of a double click on a row that closes a drop-down list would
// otherwise land on the face below (over Play the track started, over Close the player ended).

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QPointF>

class ClosingClickGuard : public QObject {
public:
    // Watches the pointer from now on, while a modal window runs.
    ClosingClickGuard();
    // The modal window has closed: when a button release just closed it, the press that follows
    // within the double-click time, near the same place, is the rest of that click and is eaten,
    // with its release.
    void WindowClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Finish();

    QElapsedTimer m_sinceRelease;
    QPointF m_releasedAt;
    bool m_closed = false;
    bool m_eating = false;  // a press was eaten: its release goes too
    bool m_finished = false;
};
