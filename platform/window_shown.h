#pragma once
// Inside the layer only: work that waits until the program's first window is on screen. Showing
// a first window makes Qt load and look up more of its own libraries; work that holds the dynamic
// loader (opening a large library on another thread) must not start before that is done.

#include <functional>

// Runs work once a top-level window has been shown, or at once when one already has.
void AfterFirstWindowShown(std::function<void()> work);
// Called by the layer right after it has shown a top-level window.
void NoteWindowShown();
