#pragma once
// Where the layer asks the user something (message boxes, popup menus, file choosers), tests can
// answer instead. Without a hook the real widgets ask.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/menu.h"

class CWnd;

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    UINT type = MB_OK;
};

// Each returns the answer: the button's id; the chosen menu item's id, or 0 for none; the chosen
// path, or empty for none.
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
using PopupMenuHook = std::function<UINT(const CMenu&)>;
using OpenFileHook = std::function<std::string(const std::string& title, const std::string& filter)>;
// Stands for a window system that places windows itself (as Wayland does): while it is set, programs
// are told they cannot move their own windows, and a drag handed to the window system goes to the
// hook (its answer: whether it took the drag).
using SystemMoveHook = std::function<bool(CWnd& window)>;

// Each sets its hook (empty: none) and returns the one it replaces.
MessageBoxHook ExchangeHook(MessageBoxHook hook);
PopupMenuHook ExchangeHook(PopupMenuHook hook);
OpenFileHook ExchangeHook(OpenFileHook hook);
SystemMoveHook ExchangeHook(SystemMoveHook hook);

// A hook for as long as this lives; the one it replaced comes back after, so that no test has to
// remember to take its hooks away.
template <class Hook>
class ScopedHook {
public:
    template <class Callable>
    explicit ScopedHook(Callable&& hook) : m_previous(ExchangeHook(Hook(std::forward<Callable>(hook)))) {}
    ~ScopedHook() { ExchangeHook(std::move(m_previous)); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    Hook m_previous;
};
using ScopedMessageBoxHook = ScopedHook<MessageBoxHook>;
using ScopedPopupMenuHook = ScopedHook<PopupMenuHook>;
using ScopedOpenFileHook = ScopedHook<OpenFileHook>;
using ScopedSystemMoveHook = ScopedHook<SystemMoveHook>;
