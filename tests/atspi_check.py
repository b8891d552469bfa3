#!/usr/bin/python3
"""Manual check of the windows through the desktop's accessibility interface (AT-SPI), as a
screen reader sees them. Not run by the test suite; run it under a virtual display with its
own session bus and accessibility registry:

    xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- \\
        /usr/bin/python3 tests/atspi_check.py build/test/bin/kelvara

It starts the program with Qt's accessibility bridge on, lists the main window's controls with
their roles, names and labels, presses 万年历法, lists the perpetual calendar's controls and reads
its texts, presses 下一年 and 上一月 and reads the year and month again. Exits 1 when the
program does not show up or a control a user can work has no name (a combo box counts as
named by its label).
"""
import os
import subprocess
import sys
import time

import pyatspi

INTERACTIVE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU, pyatspi.ROLE_SLIDER, pyatspi.ROLE_PAGE_TAB,
}


def wait_for(what, find, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.3)
    sys.exit(f"atspi_check: {what} did not appear")


def labels_of(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def walk(node, depth=0, out=None):
    out = [] if out is None else out
    out.append((depth, node))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)
    return out


def show(window, problems):
    print(f"== {window.getRoleName()} \"{window.name}\"")
    for depth, node in walk(window):
        role = node.getRole()
        if role == pyatspi.ROLE_MENU_ITEM and depth > 3:
            continue  # the menus' items: counted, not listed
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING) and role != pyatspi.ROLE_MENU_ITEM:
            continue
        labels = labels_of(node)
        if role in INTERACTIVE or role == pyatspi.ROLE_LABEL and node.name:
            label = f"  labelled by {labels}" if labels else ""
            print(f"{'  ' * depth}{node.getRoleName()}: \"{node.name}\"{label}")
        if role in INTERACTIVE and not node.name.strip() and not labels:
            problems.append(f"{window.name}: unnamed {node.getRoleName()}")
        if role == pyatspi.ROLE_COMBO_BOX and not labels:
            problems.append(f"{window.name}: combo box \"{node.name}\" without a label")


def find_named(window, role, name):
    for _, node in walk(window):
        if node.getRole() == role and node.name == name:
            return node
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            return action.doAction(i)
    return action.doAction(0)


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/test/bin/kelvara"
    # The registry of this session bus; the program finds it through the bus.
    subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    time.sleep(1)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    app_process = subprocess.Popen([program], env=env)
    problems = []
    try:
        desktop = pyatspi.Registry.getDesktop(0)

        def find_app():
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name.lower().startswith("kelvara") and app.childCount:
                    return app
            return None

        app = wait_for("the program", find_app)
        main_window = app.getChildAtIndex(0)
        show(main_window, problems)
        items = [node for _, node in walk(main_window) if node.getRole() == pyatspi.ROLE_MENU_ITEM]
        print(f"menu items: {len(items)}, unnamed: {sum(1 for n in items if not n.name)}; "
              f"e.g. {', '.join(n.name for n in items[10:16])}")
        button = find_named(main_window, pyatspi.ROLE_PUSH_BUTTON, "万年历法")
        if button is None:
            sys.exit("atspi_check: no button 万年历法")
        press(button)
        calendar = wait_for("the perpetual calendar", lambda: next(
            (app.getChildAtIndex(i) for i in range(app.childCount)
             if app.getChildAtIndex(i) is not None and
             app.getChildAtIndex(i).name.endswith("日历")), None))
        show(calendar, problems)
        texts = [node.name for _, node in walk(calendar)
                 if node.getRole() == pyatspi.ROLE_LABEL and node.name]
        print("calendar texts:", " | ".join(texts[:12]))
        # The arrows stop at the ends of their range (December, 2100): one step each way.
        for name in ("下一年", "上一月"):
            arrow = find_named(calendar, pyatspi.ROLE_PUSH_BUTTON, name)
            if arrow is None:
                problems.append(f"no arrow {name}")
                continue
            before = [node.name for _, node in walk(calendar)
                      if node.getRole() == pyatspi.ROLE_LABEL and node.name][:2]
            press(arrow)
            time.sleep(1)
            after = [node.name for _, node in walk(calendar)
                     if node.getRole() == pyatspi.ROLE_LABEL and node.name][:2]
            print(f"{name} pressed: year and month {before} -> {after}")
    finally:
        app_process.terminate()
        app_process.wait(10)
    for problem in problems:
        print("PROBLEM:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
