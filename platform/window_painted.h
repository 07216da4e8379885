#pragma once
// Inside the layer only: work that waits until the program's first window has painted. A first
// paint makes Qt load and look up more of its own libraries and make the threads it paints with;
// work that holds the dynamic loader (opening a large library on another thread) must not start
// before that is done, or the paint waits for all of it. Also work that must be done before any
// window shows, and no sooner.

#include <functional>

// Runs work once a top-level window has painted, or at once when one already has.
void AfterFirstWindowPainted(std::function<void()> work);
// Called by the layer right after a top-level window has painted.
void NoteWindowPainted();
// Runs work right before a top-level window first shows, or at once when one already has.
void BeforeFirstWindowShows(std::function<void()> work);
// Called by the layer right before a top-level window shows.
void NoteWindowShowing();
