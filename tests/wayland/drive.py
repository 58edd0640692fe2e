# Drives irg2008 through the AT-SPI bus, where no input device reaches it
# (weston without a screen): TEXT into the amount field, then "Calcul"
# pressed. Exit status 1 when the window or its controls are not found.
#   drive.py TITLE TEXT
import signal
import sys
import time

import pyatspi

sys.dont_write_bytecode = True
title, text = sys.argv[1], sys.argv[2]
signal.alarm(60)  # never hang the test run, whatever the bus does


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


end = time.time() + 20
app = None
while app is None and time.time() < end:
    desktop = pyatspi.Registry.getDesktop(0)
    app = next((a for a in (desktop.getChildAtIndex(i) for i in range(desktop.childCount))
                if a is not None and a.name == title), None)
    time.sleep(0.1)
if app is None:
    sys.exit(f"drive.py: no application {title} on the bus")
nodes = list(walk(app))
field = next((n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT and "EditableText" in pyatspi.utils.listInterfaces(n)), None)
button = next((n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name.replace("&", "") == "Calcul"), None)
if field is None or button is None:
    sys.exit("drive.py: the amount field or the Calcul button is not on the bus")
field.queryEditableText().setTextContents(text)
action = button.queryAction()
action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))
