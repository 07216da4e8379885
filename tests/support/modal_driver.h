#pragma once
// Acting on a modal dialog from inside its loop, as a user would once it shows. Header only:
// the suites that use it link Qt Widgets.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testsupport {

// Runs `act` on the next modal window that shows, other than the one modal when this was made.
// A window the action leaves open is then cancelled, so that no test hangs in its loop.
class NextModal {
public:
    explicit NextModal(std::function<void(QWidget*)> act) : m_act(std::move(act)) {
        m_outer = QApplication::activeModalWidget();
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
        m_poll.start(5);
    }
    bool Seen() const { return m_seen; }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_outer || !modal->isVisible()) return;
        m_poll.stop();
        m_seen = true;
        QPointer<QWidget> window = modal;
        m_act(modal);
        if (window && window->isVisible())
            if (auto* dialog = qobject_cast<QDialog*>(window.data())) dialog->reject();
    }

    std::function<void(QWidget*)> m_act;
    QPointer<QWidget> m_outer;
    QTimer m_poll;
    bool m_seen = false;
};

}  // namespace testsupport
