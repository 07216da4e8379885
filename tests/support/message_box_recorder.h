#pragma once
// The message boxes the code under test shows, each answered at once without a window, for as
// long as the recorder lives; the hook it replaced comes back after.

#include <QApplication>
#include <QCursor>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui_hooks.h"

struct RecordedBox {
    std::string text;
    std::string caption;
    UINT type = MB_OK;
    bool waitCursor = false;  // whether the wait cursor was up while it showed
};

inline void PrintTo(const RecordedBox& box, std::ostream* out) { *out << '"' << box.text << '"'; }

class MessageBoxRecorder {
public:
    // The answer to every box; a test may change it.
    std::function<int(const MessageBoxRequest&)> answer = [](const MessageBoxRequest&) { return IDOK; };

    bool empty() const { return m_shown.empty(); }
    size_t size() const { return m_shown.size(); }
    const RecordedBox& operator[](size_t i) const { return m_shown.at(i); }
    void clear() { m_shown.clear(); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const RecordedBox& box : m_shown) texts.push_back(box.text);
        return texts;
    }

private:
    std::vector<RecordedBox> m_shown;
    ScopedMessageBoxHook m_hook{[this](const MessageBoxRequest& request) {
        const QCursor* cursor = QApplication::overrideCursor();
        m_shown.push_back({request.text, request.caption, request.type, cursor && cursor->shape() == Qt::WaitCursor});
        return answer(request);
    }};
};
