#!/usr/bin/python3
"""Drives the program through its accessibility interface (AT-SPI), where no
input can be sent to a window: on a headless Wayland compositor.

  atspi-drive.py windows           the captions of the program's showing
                                   windows
  atspi-drive.py press NAME        presses the button or menu item NAME
  atspi-drive.py where NAME        the screen point "X Y" in the middle of the
                                   showing control NAME, for a pointer to click
  atspi-drive.py focused           the role, name, place and checked state of
                                   each showing control that has the focus
                                   (an open menu's highlighted item has it)
  atspi-drive.py opened TITLE      whether the menu bar's menu TITLE is open:
                                   its title has the focus and a menu shows

Exit code 0 when done, 1 when the program or the control is not there (yet)."""

import sys

import pyatspi

APPLICATION = "Tarvin"


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == APPLICATION:
            return app
    return None


def controls(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from controls(child)


def press(app, name):
    for control in controls(app):
        if control.name != name or "Action" not in pyatspi.listInterfaces(control):
            continue
        action = control.queryAction()
        for i in range(action.nActions):
            if action.getName(i) == "Press":
                return action.doAction(i)
    return False


def where(app, name):
    for control in controls(app):
        if control.name != name or "Component" not in pyatspi.listInterfaces(control):
            continue
        if not control.getState().contains(pyatspi.STATE_SHOWING):
            continue
        box = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if box.width > 0 and box.height > 0:
            return box.x + box.width // 2, box.y + box.height // 2
    return None


def showing(node):
    for child in node:
        if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
            continue
        yield child
        yield from showing(child)


def focused(app):
    for control in showing(app):
        state = control.getState()
        if not state.contains(pyatspi.STATE_FOCUSED):
            continue
        box = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        checked = "checked" if state.contains(pyatspi.STATE_CHECKED) else ""
        yield f"{control.getRoleName()}\t{control.name}\t{box.x},{box.y}\t{checked}"


def opened(app, title):
    menu_shows = title_focused = False
    for control in showing(app):
        role = control.getRole()
        menu_shows |= role == pyatspi.ROLE_POPUP_MENU
        title_focused |= (role == pyatspi.ROLE_MENU_ITEM and control.name == title
                          and control.getState().contains(pyatspi.STATE_FOCUSED))
    return menu_shows and title_focused


def main():
    app = application()
    if app is None:
        return 1
    if sys.argv[1] == "windows":
        for window in app:
            if window is not None and window.getState().contains(pyatspi.STATE_SHOWING):
                print(window.name)
        return 0
    if sys.argv[1] == "press":
        return 0 if press(app, sys.argv[2]) else 1
    if sys.argv[1] == "where":
        point = where(app, sys.argv[2])
        if point is None:
            return 1
        print(*point)
        return 0
    if sys.argv[1] == "focused":
        for line in focused(app):
            print(line)
        return 0
    if sys.argv[1] == "opened":
        return 0 if opened(app, sys.argv[2]) else 1
    return 2


if __name__ == "__main__":
    sys.exit(main())
