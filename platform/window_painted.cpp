#include "window_painted.h"

#include <utility>
#include <vector>

namespace {

bool g_painted = false;
std::vector<std::function<void()>>& Waiting() {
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
    for (auto& work : std::exchange(Waiting(), {})) work();
}
