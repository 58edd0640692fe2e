# Walks irg2008 through the AT-SPI bus as a screen reader does (pyatspi) and
# drives it through the same bus: names, roles, texts, the hint, the Press
# action, the announced result and the error box. Prints "ok"/"FAIL" lines;
# exit status 1 when anything failed.
#   a11y_check.py TITLE
import os
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import expect, fail, finish  # noqa: E402

title = sys.argv[1]
signal.alarm(90)  # never hang the test run, whatever the bus does


def find_app(name, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    return None


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def walk(node):
    """The node and its descendants; a window that closes meanwhile ends its branch."""
    try:
        kids = children(node)
        node.getRoleName()
    except GLib.GError:
        return
    yield node
    for child in kids:
        if child is not None:
            yield from walk(child)


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def by_role(root, role):
    found = []
    for n in walk(root):
        try:
            if n.getRoleName() == role:
                found.append(n)
        except GLib.GError:
            pass
    return found


def spin(seconds, until):
    """Runs the GLib loop (events arrive there) until `until()` or the time is up."""
    loop = GLib.MainLoop()
    end = time.time() + seconds

    def check():
        try:
            done = until()
        except GLib.GError:
            done = False
        if done or time.time() > end:
            loop.quit()
            return False
        return True

    GLib.timeout_add(20, check)
    loop.run()
    return until()


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        return False
    return action.doAction(names.index("Press"))


app = find_app(title)
if app is None:
    fail(f"no application {title!r} on the AT-SPI bus")
    finish()

# --- the tree ------------------------------------------------------------
windows = children(app)
expect("the application shows one window (the taskbar window adds nothing)",
       [(w.getRoleName(), w.name) for w in windows], [("frame", "Form1")])
form = next((w for w in windows if w.name == "Form1"), None)
if form is None:
    sys.exit(1)

labels = {n.name: text_of(n) for n in by_role(form, "label")}
expect("every label and the title band read their text", labels, {
    "Calcul I.R.G   Barame 2008": "Calcul I.R.G   Barame 2008",
    "Le Montant Imposabl :": "Le Montant Imposabl :",
    "La Valeur de l 'IRG : ": "La Valeur de l 'IRG : ",
    "0.00": "0.00",
})
fields = by_role(form, "text")
expect("the amount field is named by its label and holds 0.00",
       [(f.name, text_of(f)) for f in fields], [("Le Montant Imposabl :", "0.00")])


def runs(node):
    """The attribute run at the first and the last character: a screen reader
    builds the line it speaks from them."""
    text = node.queryText()
    last = text.characterCount - 1
    return [tuple(text.getAttributeRun(offset, False)[1:]) for offset in (0, last)]


expect("one attribute run covers the field's whole text", [runs(f) for f in fields], [[(0, 4), (0, 4)]])
expect("and each label's", {n.name: runs(n) for n in by_role(form, "label")},
       {name: [(0, len(name)), (0, len(name))] for name in labels})
buttons = {b.name: b for b in by_role(form, "push button")}
expect("the buttons are named by their captions", sorted(buttons), ["A propos", "Calcul", "Effacer", "Fermer"])
described = [n for n in walk(form) if n.description]
expect("the hint is the input band's description, and only its", [(n.getRoleName(), n.description) for n in described],
       [("panel", "Realisé Par : Vardelin")])
if described:
    expect("the described band holds the label, the field and Calcul",
           sorted(c.name for c in children(described[0])), ["Calcul", "Le Montant Imposabl :", "Le Montant Imposabl :"])

# --- a calculation through the bus, the result announced ------------------
if not fields or "Calcul" not in buttons or "Fermer" not in buttons:
    sys.exit(1)
field = fields[0]
result = [n for n in by_role(form, "label") if n.name == "0.00"][0]
announced = []
pyatspi.Registry.registerEventListener(lambda e: announced.append((e.source.name, e.type)),
                                       "object:property-change:accessible-name")
shown = []
pyatspi.Registry.registerEventListener(lambda e: shown.append((e.source.getRoleName(), e.source.name, e.detail1)),
                                       "object:state-changed:showing")
field.queryEditableText().setTextContents("18000")
expect("Calcul has a Press action that runs", press(buttons["Calcul"]), True)
spin(5, lambda: any(name == "600" for name, _ in announced))
expect("the result's change is announced", ("600", "object:property-change:accessible-name") in announced, True)
expect("the result reads 600", (result.name, text_of(result)), ("600", "600"))
spin(5, lambda: ("notification", "600", 1) in shown)
expect("the result is shown once as a notification, which a screen reader speaks",
       [s for s in shown if s[0] == "notification"], [("notification", "600", 1)])
expect("the notification is the result label's, off the screen",
       [(c.getRoleName(), c.name, c.getState().contains(pyatspi.STATE_SHOWING)) for c in children(result)],
       [("notification", "600", False)])

# --- the result copied through its action ----------------------------------
def actions(node):
    action = node.queryAction()
    return [(action.getName(i), action.getDescription(i), action.getKeyBinding(i)) for i in range(action.nActions)]


def clipboard():
    done = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True)
    return done.stdout if done.returncode == 0 else None


expect("the result offers Copier, with its key", actions(result),
       [("Copier", "Copie ce texte dans le presse-papiers", "Ctrl+Shift+C")])
expect("Copier runs", result.queryAction().doAction(0), True)
spin(5, lambda: clipboard() == "600")
expect("and puts the result on the clipboard", clipboard(), "600")

# --- the error box ----------------------------------------------------------
field.queryEditableText().setTextContents("12a")
press(buttons["Calcul"])
spin(5, lambda: bool(by_role(app, "alert")))
alerts = by_role(app, "alert")
message = "'12a' n'est pas une valeur en virgule flottante correcte."
if not alerts:
    fail("no alert after Calcul on 12a: " + repr([(w.getRoleName(), w.name) for w in children(app)]))
else:
    box = alerts[0]
    expect("the error box is an alert captioned with the title, its message as description",
           (box.name, box.description), (title, message))
    expect("the alert's text reads the message", [l.name for l in by_role(box, "label") if l.name == message],
           [message])
    ok = [b for b in by_role(box, "push button") if b.name == "OK"]
    expect("the alert has its OK button", len(ok), 1)
    if ok:
        press(ok[0])
        spin(5, lambda: not by_role(app, "alert"))
        expect("OK closes the alert", len(by_role(app, "alert")), 0)
    expect("the result still reads 600", result.name, "600")

press(buttons["Fermer"])
finish()
