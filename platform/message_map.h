#pragma once
// Message maps: one table per window class that binds commands, notifications and window
// messages to member functions, in the order the behaviour lists them.

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/win_types.h"

struct DropFiles;
using HDROP = DropFiles*;
class CDC;

enum class MessageKind {
    Command,     // id: command id; code: notification code (0 for clicks, menus and keys)
    DropFiles,   // files dropped from the shell; drop: the drop handle
    SysCommand,  // id: system command
    Close,       // the window's close box, Alt+F4 or the window menu's Close
    Timer,       // id: the timer's id
    VKeyToItem,  // a key in a list box that wants it: id the virtual key, code the caret index
    MouseMove,   // the pointer over the window (or captured by it): point in client coordinates
    LButtonDown,
    LButtonUp,
    MediaPosition,  // the media window's position report; lParam: the position in milliseconds
    MediaLength,    // the media window's file opened, failed to, or learnt its true length; lParam: the length in ms
    EraseBkgnd,  // before a paint: dc, a client context; result: non-zero when the handler erased
    Paint,       // the window is to be drawn
    Move,        // the window moved: point, its client area's top-left corner on the screen
    MouseWheel,  // the wheel turned over the window: code the turn (WHEEL_DELTA a notch, away
                 // from the user positive), point in client coordinates
};

struct Message {
    MessageKind kind = MessageKind::Command;
    int id = 0;
    int code = 0;
    HDROP drop = nullptr;
    LPARAM lParam = 0;
    class CListBox* listBox = nullptr;
    CPoint point{};  // for pointer messages
    UINT flags = 0;  // for pointer messages: MK_LBUTTON while the left button is down
    CDC* dc = nullptr;  // for EraseBkgnd
    // What the handler answers, where the message has an answer.
    mutable LRESULT result = -1;
};

class CWnd;

class MessageMapBase {
public:
    virtual ~MessageMapBase() = default;
    // True when an entry took the message.
    virtual bool Dispatch(CWnd& window, const Message& message) const = 0;
};

template <class T>
struct MessageEntry {
    MessageKind kind;
    int id;    // -1: any
    int code;  // -1: any
    std::function<void(T&, const Message&)> handler;
};

template <class T>
class MessageMap final : public MessageMapBase {
public:
    MessageMap(std::initializer_list<MessageEntry<T>> entries) : m_entries(entries) {}
    bool Dispatch(CWnd& window, const Message& message) const override {
        for (const MessageEntry<T>& entry : m_entries) {
            if (entry.kind != message.kind) continue;
            if (entry.id != -1 && entry.id != message.id) continue;
            if (entry.code != -1 && entry.code != message.code) continue;
            entry.handler(static_cast<T&>(window), message);
            return true;
        }
        return false;
    }

private:
    std::vector<MessageEntry<T>> m_entries;
};

// A click, menu choice or accelerator with this command id.
template <class T>
MessageEntry<T> OnCommandId(int id, void (T::*fn)()) {
    return {MessageKind::Command, id, BN_CLICKED, [fn](T& t, const Message&) { (t.*fn)(); }};
}

// A notification with this code from the control with this id.
template <class T>
MessageEntry<T> OnNotifyCode(int id, int code, void (T::*fn)()) {
    return {MessageKind::Command, id, code, [fn](T& t, const Message&) { (t.*fn)(); }};
}

template <class T>
MessageEntry<T> OnDropFilesMsg(void (T::*fn)(HDROP)) {
    return {MessageKind::DropFiles, -1, -1, [fn](T& t, const Message& m) { (t.*fn)(m.drop); }};
}

template <class T>
MessageEntry<T> OnSysCommandMsg(void (T::*fn)(UINT, LPARAM)) {
    return {MessageKind::SysCommand, -1, -1, [fn](T& t, const Message& m) { (t.*fn)(UINT(m.id), m.lParam); }};
}

template <class T>
MessageEntry<T> OnCloseMsg(void (T::*fn)()) {
    return {MessageKind::Close, -1, -1, [fn](T& t, const Message&) { (t.*fn)(); }};
}

template <class T>
MessageEntry<T> OnTimerMsg(void (T::*fn)(UINT)) {
    return {MessageKind::Timer, -1, -1, [fn](T& t, const Message& m) { (t.*fn)(UINT(m.id)); }};
}

// -1: the list box's own handling of the key; -2: the handler took it; an index: go there.
template <class T>
MessageEntry<T> OnVKeyToItemMsg(int (T::*fn)(UINT, CListBox*, UINT)) {
    return {MessageKind::VKeyToItem, -1, -1, [fn](T& t, const Message& m) {
                m.result = (t.*fn)(UINT(m.id), m.listBox, UINT(m.code));
            }};
}

template <class T>
MessageEntry<T> OnMouseMoveMsg(void (T::*fn)(UINT, CPoint)) {
    return {MessageKind::MouseMove, -1, -1, [fn](T& t, const Message& m) { (t.*fn)(m.flags, m.point); }};
}

template <class T>
MessageEntry<T> OnLButtonDownMsg(void (T::*fn)(UINT, CPoint)) {
    return {MessageKind::LButtonDown, -1, -1, [fn](T& t, const Message& m) { (t.*fn)(m.flags, m.point); }};
}

template <class T>
MessageEntry<T> OnLButtonUpMsg(void (T::*fn)(UINT, CPoint)) {
    return {MessageKind::LButtonUp, -1, -1, [fn](T& t, const Message& m) { (t.*fn)(m.flags, m.point); }};
}

template <class T>
MessageEntry<T> OnMediaPositionMsg(LRESULT (T::*fn)(WPARAM, LPARAM)) {
    return {MessageKind::MediaPosition, -1, -1, [fn](T& t, const Message& m) { m.result = (t.*fn)(0, m.lParam); }};
}

template <class T>
MessageEntry<T> OnMediaLengthMsg(LRESULT (T::*fn)(WPARAM, LPARAM)) {
    return {MessageKind::MediaLength, -1, -1, [fn](T& t, const Message& m) { m.result = (t.*fn)(0, m.lParam); }};
}

template <class T>
MessageEntry<T> OnEraseBkgndMsg(BOOL (T::*fn)(CDC*)) {
    return {MessageKind::EraseBkgnd, -1, -1, [fn](T& t, const Message& m) { m.result = (t.*fn)(m.dc); }};
}

template <class T>
MessageEntry<T> OnPaintMsg(void (T::*fn)()) {
    return {MessageKind::Paint, -1, -1, [fn](T& t, const Message&) { (t.*fn)(); }};
}

template <class T>
MessageEntry<T> OnMoveMsg(void (T::*fn)(int, int)) {
    return {MessageKind::Move, -1, -1, [fn](T& t, const Message& m) { (t.*fn)(m.point.x, m.point.y); }};
}

// FALSE: the window did not take the turn.
template <class T>
MessageEntry<T> OnMouseWheelMsg(BOOL (T::*fn)(UINT, short, CPoint)) {
    return {MessageKind::MouseWheel, -1, -1, [fn](T& t, const Message& m) {
                m.result = (t.*fn)(m.flags, short(m.code), m.point);
            }};
}
