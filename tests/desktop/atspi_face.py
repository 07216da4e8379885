#!/usr/bin/env python3
"""Reads the player's face over the accessibility bus, as a screen reader does, and checks it.

Usage: atspi_face.py TITLE
Finds the application "Ondelle" on the AT-SPI registry, then: every skin button is a push button
named by its action; Stop and Continuous are checked at start, no other; the text display is a
label of TITLE, the time display a label "00:00"; pressing Play and Loop through their actions
checks them and unchecks Stop. Exits 1 with the reason on the first fault.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

STATEFUL = ["Play", "Pause", "Stop", "Rewind", "Fast-forward", "Continuous", "Loop", "Random"]
PLAIN = ["Previous", "Next", "Playlist Editor", "Dictionary Editor", "About", "Help", "Shade", "Close", "Ondelle"]


def fail(reason):
    print("FAIL: " + reason, file=sys.stderr)
    sys.exit(1)


def find_app(name, seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name:
                return app
        time.sleep(0.2)
    return None


def walk(node, found):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        found.append(child)
        walk(child, found)
    return found


def states(node):
    return node.get_state_set()


def main():
    title = sys.argv[1]
    app = find_app("Ondelle")
    if app is None:
        fail("no application Ondelle on the accessibility bus")
    nodes = walk(app, [])
    buttons = {n.get_name(): n for n in nodes if n.get_role() == Atspi.Role.PUSH_BUTTON}
    for name in STATEFUL + PLAIN:
        if name not in buttons:
            fail("no push button named %r (push buttons: %s)" % (name, sorted(buttons)))
    # The toolkit's bridge says "checked" but not "checkable": a state shows while it is on.
    def checked():
        return sorted(n for n in buttons if states(buttons[n]).contains(Atspi.StateType.CHECKED))

    if checked() != ["Continuous", "Stop"]:
        fail("checked at start: %s" % checked())
    labels = [n.get_name() for n in nodes if n.get_role() == Atspi.Role.LABEL]
    if title not in labels:
        fail("no label %r among %s" % (title, labels))
    if "00:00" not in labels:
        fail("no time label 00:00 among %s" % labels)

    play = buttons["Play"]
    if Atspi.Action.get_n_actions(play) < 1:
        fail("Play has no action")
    Atspi.Action.do_action(play, 0)
    Atspi.Action.do_action(buttons["Loop"], 0)
    deadline = time.time() + 5
    while time.time() < deadline and checked() != ["Continuous", "Loop", "Play"]:
        time.sleep(0.1)
    if checked() != ["Continuous", "Loop", "Play"]:
        fail("after pressing Play and Loop through their actions, checked: %s" % checked())
    print("the face reads as it shows: %d push buttons, labels %s" % (len(buttons), labels))


if __name__ == "__main__":
    main()
