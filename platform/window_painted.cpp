/*
 * Keeps two separate one-way gates, one opened by the first paint and one just before the first
 * show. Work handed in earlier queues in order; work handed in later runs inside the call.
 */
#include "platform/window_painted.h"

#include <utility>
#include <vector>

namespace {

bool g_painted = false;
std::vector<std::function<void()>>& Waiting() {
    static std::vector<std::function<void()>> waiting;
    return waiting;
}

bool g_shown = false;
std::vector<std::function<void()>>& BeforeShowing() {
    static std::vector<std::function<void()>> waiting;
    return waiting;
}

}  // namespace

void AfterFirstWindowPainted(std::function<void()> work) {
    if (g_painted) {
        work();
        return;
    }
    Waiting().push_back(std::move(work));
}

void NoteWindowPainted() {
    if (g_painted) return;
    g_painted = true;
    // The flag is already set, so work that hands in more work has it run at once and the list
    // being walked does not grow.
    for (auto& work : std::exchange(Waiting(), {})) work();
}

void BeforeFirstWindowShows(std::function<void()> work) {
    if (g_shown) {
        work();
        return;
    }
    BeforeShowing().push_back(std::move(work));
}

void NoteWindowShowing() {
    if (g_shown) return;
    g_shown = true;
    for (auto& work : std::exchange(BeforeShowing(), {})) work();
}
