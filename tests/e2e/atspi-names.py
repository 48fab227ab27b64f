#!/usr/bin/python3
# Reads a window of a running program through AT-SPI, as a screen reader
# does, and prints the role, the name and the states a button or box has of
# every control in it, one a line ("check box<TAB>Desktop Icon<TAB>checkable
# checked"). Usage: atspi-names.py PROGRAM WINDOW-TITLE. Exits with 1 when the
# program or the window is not on the accessibility bus.

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def find(node, role, name):
    if node is None:
        return None
    if node.get_role_name() == role and node.get_name() == name:
        return node
    for i in range(node.get_child_count()):
        found = find(node.get_child_at_index(i), role, name)
        if found:
            return found
    return None


STATES = [("checkable", Atspi.StateType.CHECKABLE), ("checked", Atspi.StateType.CHECKED),
          ("pressed", Atspi.StateType.PRESSED), ("default", Atspi.StateType.IS_DEFAULT)]


def states(node):
    held = node.get_state_set()
    return " ".join(name for name, state in STATES if held.contains(state))


def walk(node, depth=0):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        print(f"{child.get_role_name()}\t{child.get_name()}\t{states(child)}")
        if depth < 8:
            walk(child, depth + 1)


def main():
    program, title = sys.argv[1], sys.argv[2]
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        if application is None or application.get_name() != program:
            continue
        for role in ("frame", "dialog"):
            window = find(application, role, title)
            if window:
                walk(window)
                return 0
    print(f"no window \"{title}\" of \"{program}\" on the accessibility bus", file=sys.stderr)
    return 1


sys.exit(main())
