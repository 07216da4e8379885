/*
 * A one-way gate: work queues in order until the first NoteWindowShown, which runs it; from then
 * on, work runs inside the AfterFirstWindowShown call.
 */
#include "window_shown.h"

#include <utility>
#include <vector>

namespace {

bool g_shown = false;
std::vector<std::function<void()>>& Waiting() {
    static std::vector<std::function<void()>> waiting;
    return waiting;
}

}  // namespace

void AfterFirstWindowShown(std::function<void()> work) {
    if (g_shown) {
        work();
        return;
    }
    Waiting().push_back(std::move(work));
}

void NoteWindowShown() {
    if (g_shown) return;
    g_shown = true;
    for (auto& work : std::exchange(Waiting(), {})) work();
}
