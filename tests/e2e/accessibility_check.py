#!/usr/bin/python3
# The viewer as a screen reader sees it over AT-SPI: pyatspi walks the tree of the running
# viewer, checks the role, name, states, value and text of every control, drives it with
# keys and accessibility actions and waits for the events a screen reader speaks from.
# Usage: accessibility_check.py PICTURE_FOLDER_DOS_PATH VIEWER_WINDOW_ID
#        accessibility_check.py PICTURE_FOLDER_DOS_PATH wayland
# On Wayland there are no screen positions and no X windows to raise: the places on the
# screen and the help window are left out, the rest is the same.
# Prints what failed and ends with 1, or ends with 0.
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

folder = sys.argv[1]
viewer = sys.argv[2]
wayland = viewer == "wayland"
failures = []
events = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return ok


def finish():
    print("accessibility check: %d failures" % len(failures), flush=True)
    sys.exit(1 if failures else 0)


def pump(seconds, until=lambda: False):
    """Lets events arrive for up to seconds, or until until() holds."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        time.sleep(0.01)
    return until()


def on_event(event):
    try:
        source = event.source
        events.append((event.type, source.getRoleName() if source else "", source.name if source else "",
                       event.detail1, str(event.any_data) if event.any_data is not None else ""))
    except Exception:
        pass


for kind in ("object:state-changed:focused", "object:text-changed", "object:active-descendant-changed",
             "object:state-changed:selected", "object:state-changed:expanded", "object:selection-changed", "object:property-change:accessible-name",
             "window:activate", "window:create", "window:deactivate"):
    pyatspi.Registry.registerEventListener(on_event, kind)


def seen(kind, role=None, name=None, contains=None, since=0):
    for e in events[since:]:
        if not e[0].startswith(kind):
            continue
        if role is not None and e[1] != role:
            continue
        if name is not None and e[2] != name:
            continue
        if contains is not None and contains not in e[4] and contains not in e[2]:
            continue
        if kind.startswith("object:state-changed") and e[3] != 1:
            continue
        return True
    return False


def wait_for(kind, what, timeout=8, **match):
    since = match.pop("since", 0)
    return check(pump(timeout, lambda: seen(kind, since=since, **match)), "no %s event %s (seen: %s)" % (kind, what, events[since:][-8:]))


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=False)


def find_app(name, timeout=15):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        pump(0.1)
    return None


def walk(node, out, depth=0):
    out.append(node)
    if depth > 20:
        return out
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, out, depth + 1)
    return out


def find(nodes, role, name=None):
    for n in nodes:
        if n.getRoleName() == role and (name is None or n.name == name):
            return n
    return None


def states(node):
    return set(pyatspi.stateToString(s) for s in node.getState().getStates())


def level(node):
    return dict(a.split(":", 1) for a in node.getAttributes()).get("level")


def screen_pixels():
    """What the X screen shows now, as a PIL image."""
    from PIL import Image
    import io
    png = subprocess.run(["import", "-window", "root", "png:-"], capture_output=True, check=False).stdout
    return Image.open(io.BytesIO(png)).convert("RGB")


def text_of(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)


app = find_app("Picture Viewer")
if not check(app is not None, "no application 'Picture Viewer' on the accessibility bus"):
    finish()
check(app.getRoleName() == "application", "the application's role is %s" % app.getRoleName())
pump(1.0, lambda: seen("object:state-changed:focused", role="list"))
nodes = walk(app, [])

frame = find(nodes, "frame", "Picture Viewer")
if check(frame is not None, "no frame 'Picture Viewer'"):
    check("active" in states(frame), "the main window is not active: %s" % states(frame))
    check(frame.parent == app, "the frame's parent is not the application")
    ext = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check((ext.width, ext.height) == (564, 410), "the frame is %dx%d on the screen" % (ext.width, ext.height))

# The menu bar, its menus and items: checked, enabled, shortcuts.
check(find(nodes, "menu bar") is not None, "no menu bar")
for menu in ("File", "Options", "Help"):
    check(find(nodes, "menu", menu) is not None, "no menu %s" % menu)
items = {n.name: n for n in nodes if n.getRoleName() in ("menu item", "check menu item")}
for name in ("Open", "Exit", "Icons", "Bitmaps", "Metafiles", "Tool bar", "Size bar", "Zoom", "Index", "Menu commands",
             "Tool bar, Size bar and Status bar", "Selecting, Viewing and Opening files", "About..."):
    check(name in items, "no menu item %s" % name)
if "Icons" in items:
    check(items["Icons"].getRoleName() == "check menu item", "Icons is a %s" % items["Icons"].getRoleName())
    check("checked" in states(items["Icons"]), "Icons is not checked")
    check(items["Icons"].queryAction().getKeyBinding(0) == "i;<Alt>o:i;<Control>i",
          "Icons' keys are %r" % items["Icons"].queryAction().getKeyBinding(0))
if "Open" in items:
    check("enabled" not in states(items["Open"]), "Open is enabled with no file selected")
    check(items["Open"].queryAction().getKeyBinding(0).endswith(";Return"), "Open's shortcut is not Enter")
if "Exit" in items:
    check("enabled" in states(items["Exit"]), "Exit is not enabled")
    check(items["Exit"].queryAction().getKeyBinding(0).endswith(";<Alt>x"), "Exit's shortcut is not Alt+X")
check("checked" not in states(items.get("Zoom", frame)), "Zoom is checked at start")
check(len([n for n in nodes if n.getRoleName() == "separator"]) == 4, "not four separators")

# The tool bar: six buttons named by their hints, the toggles down.
toolbar = find(nodes, "tool bar", "Tool bar")
check(toolbar is not None, "no tool bar")
buttons = {n.name: n for n in nodes if n.getRoleName() in ("push button", "toggle button") and n.parent == toolbar}
for name, role in (("Open file", "push button"), ("Exit", "push button"), ("Help", "push button"),
                   ("Tool bar", "toggle button"), ("Sze bar", "toggle button"), ("Zoom", "toggle button")):
    if check(name in buttons, "no button %s on the tool bar (%s)" % (name, sorted(buttons))):
        check(buttons[name].getRoleName() == role, "%s is a %s" % (name, buttons[name].getRoleName()))
for name, down in (("Tool bar", True), ("Sze bar", True), ("Zoom", False)):
    if name in buttons:
        check(("pressed" in states(buttons[name])) == down, "%s pressed is not %s" % (name, down))
if "Open file" in buttons:
    check("enabled" not in states(buttons["Open file"]), "the Open button is enabled with no file selected")

# The size bar's sections, with their widths as values.
sizebar = find(nodes, "panel", "Size bar")
if check(sizebar is not None, "no size bar"):
    sections = [sizebar.getChildAtIndex(i) for i in range(sizebar.childCount)]
    check([s.name for s in sections] == ["path", "filename", "picture"], "the sections are %s" % [s.name for s in sections])
    check(all(s.getRoleName() == "column header" for s in sections), "a section is not a column header")
    if sections:
        check(sections[0].queryValue().currentValue == 135, "the path section is %s wide" % sections[0].queryValue().currentValue)

# The folder tree, the file list, the drive tabs, the picture pane, the status bar.
tree = find(nodes, "tree", "Folders")
if check(tree is not None, "no tree 'Folders'"):
    rows = [tree.getChildAtIndex(i) for i in range(tree.childCount)]
    check(rows and rows[0].name == "c:\\", "the tree's first row is %r" % (rows[0].name if rows else None))
    chosen = [r for r in rows if "selected" in states(r)]
    check(len(chosen) == 1 and chosen[0].name == folder.split("\\")[-1], "the selected folder row is %s" % [r.name for r in chosen])
    check("expanded" in states(rows[0]), "the root row is not expanded")
    if chosen:
        # Its subfolder is not in view yet: a closed folder, which a screen reader says it can open.
        check({"expandable", "collapsed"} <= states(chosen[0]) and "expanded" not in states(chosen[0]),
              "the chosen folder's states are %s" % states(chosen[0]))
        check(level(chosen[0]) == str(folder.count("\\") + 1), "the folder's level is %s" % level(chosen[0]))
files = find(nodes, "list", "Files")
if check(files is not None, "no list 'Files'"):
    names = [files.getChildAtIndex(i).name for i in range(files.childCount)]
    check(names == ["bad.bmp", "blue.bmp", "green.bmp"], "the list shows %s" % names)
    check("focused" in states(files), "the file list does not have the focus at start")
tabs = find(nodes, "page tab list", "Drives")
if check(tabs is not None, "no page tab list 'Drives'"):
    tab = tabs.getChildAtIndex(0)
    check(tab.getRoleName() == "page tab" and tab.name == "c" and "selected" in states(tab), "the first tab is %s %r" % (tab.getRoleName(), tab.name))
check(find(nodes, "scroll pane", "Picture") is not None, "no picture pane")
status = find(nodes, "status bar")
if check(status is not None, "no status bar"):
    check(text_of(status) == folder, "the status bar says %r" % text_of(status))

# Moving through the list reads each name: focus on the row, the status bar's new text.
# The first file's picture cannot be read: the error box comes up within the same key,
# takes the focus and reads its message; closing it gives the focus back to the row.
mark = len(events)
key("Down")
wait_for("object:state-changed:selected", "on the first row", role="list item", name="bad.bmp", since=mark)
wait_for("window:activate", "for the error box", role="alert", since=mark)
nodes = walk(app, [])
alert = find(nodes, "alert", "Picture Viewer")
if check(alert is not None, "no alert after a broken picture"):
    labels = [n for n in walk(alert, []) if n.getRoleName() == "label"]
    check(labels and labels[0].name == "Bitmap image is not valid.", "the alert says %s" % [l.name for l in labels])
    ok = find(walk(alert, []), "push button", "OK")
    check(ok is not None and "focused" in states(ok), "the alert's OK button does not have the focus")
    wait_for("object:state-changed:focused", "on the alert's OK button", role="push button", name="OK", since=mark)
    mark = len(events)
    key("Return")
    pump(5, lambda: find(walk(app, []), "alert") is None)
    check(find(walk(app, []), "alert") is None, "the alert did not go")
    wait_for("object:state-changed:focused", "on the first row after the box", role="list item", name="bad.bmp", since=mark)
mark = len(events)
key("Down")
wait_for("object:state-changed:focused", "on blue.bmp", role="list item", name="blue.bmp", since=mark)
wait_for("object:text-changed", "in the status bar", role="status bar", contains="blue.bmp", since=mark)
check(find(walk(app, []), "alert") is None, "an alert came up for a good picture")
image = find(walk(app, []), "image")
if check(image is not None, "no image shown"):
    check(image.description.startswith("blue.bmp, 30 x 20"), "the image's description is %r" % image.description)
    check(image.queryImage().getImageSize() == (30, 20), "the image's size is %s" % (image.queryImage().getImageSize(),))
# A screen reader takes its own keys before the viewer sees them: a key it keeps does nothing.
kept = []


def keep_down(event):
    if event.event_string == "Down" and not kept:
        kept.append(event.hw_code)
        return True
    return False


pyatspi.Registry.registerKeystrokeListener(keep_down, kind=(pyatspi.KEY_PRESSED_EVENT,), synchronous=True, preemptive=True)
mark = len(events)
key("Down")
pump(3, lambda: kept)
pump(0.5)
pyatspi.Registry.deregisterKeystrokeListener(keep_down, kind=(pyatspi.KEY_PRESSED_EVENT,))
# With its key code as the X server or the compositor numbers it (Down is 116 under the
# evdev rules both use), which a screen reader matches its bindings against.
check(kept == [116], "the screen reader was not given the Down key with its key code (%s)" % kept)
check(not seen("object:state-changed:focused", role="list item", since=mark), "a key the screen reader kept moved the list")
check(text_of(status).startswith(folder.lower() + "\\blue.bmp "), "after a kept key the status bar says %r" % text_of(status))
mark = len(events)
key("Down")
wait_for("object:active-descendant-changed", "on the list", role="list", since=mark)
wait_for("object:state-changed:focused", "on green.bmp", role="list item", name="green.bmp", since=mark)
check(text_of(status).startswith(folder.lower() + "\\green.bmp "), "the status bar says %r" % text_of(status))
if items.get("Open"):
    check("enabled" in states(items["Open"]), "Open is not enabled with a file selected")

# Choosing a folder in the tree reads it.
mark = len(events)
key("Tab")
wait_for("object:state-changed:focused", "on the tree's folder", role="tree item", since=mark)
mark = len(events)
key("Up")
wait_for("object:state-changed:focused", "on the folder above", role="tree item", since=mark)
wait_for("object:text-changed", "in the status bar for the folder", role="status bar", since=mark)
key("Down")
pump(2, lambda: text_of(status) == folder)
check(text_of(status) == folder, "back in the folder, the status bar says %r" % text_of(status))
# Right opens the folder: it says so, and its subfolder is a row one level deeper.
mark = len(events)
key("Right")
chosen_name = folder.split("\\")[-1]
wait_for("object:state-changed:expanded", "on the opened folder", role="tree item", name=chosen_name, since=mark)
if tree is not None:
    rows = [tree.getChildAtIndex(i) for i in range(tree.childCount)]
    names = [r.name for r in rows]
    at = names.index(chosen_name) if chosen_name in names else -1
    if check(0 <= at < len(rows) - 1, "no row below the opened folder: %s" % names):
        opened, sub = rows[at], rows[at + 1]
        check("expanded" in states(opened) and "collapsed" not in states(opened), "the opened folder's states are %s" % states(opened))
        check(sub.name == "old" and level(sub) == str(int(level(opened) or 0) + 1),
              "the row below the opened folder is %r at level %s" % (sub.name, level(sub)))

# The menu from the keyboard: each item highlighted takes the focus.
mark = len(events)
key("alt+o")
wait_for("object:state-changed:focused", "on the Options menu's first item", role="check menu item", name="Icons", since=mark)
# The highlighted item is where the drop-down shows it on the screen: the highlight's
# navy fills its rectangle and stops at its edges.
if not wayland and "Icons" in items:
    ext = items["Icons"].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    shot = screen_pixels()
    navy = (0, 0, 128)
    inside = [shot.getpixel((x, y)) for x in range(ext.x, ext.x + ext.width) for y in range(ext.y, ext.y + ext.height)]
    edges = [shot.getpixel((x, y)) for x in range(ext.x - 1, ext.x + ext.width + 1) for y in (ext.y - 1, ext.y + ext.height)]
    edges += [shot.getpixel((x, y)) for y in range(ext.y, ext.y + ext.height) for x in (ext.x - 1, ext.x + ext.width)]
    check(ext.width > 50 and ext.height > 10 and inside.count(navy) > 0.7 * len(inside) and navy not in edges,
          "the open menu's Icons item is said to be at %s, not where its highlight is" % ((ext.x, ext.y, ext.width, ext.height),))
key("Down")
wait_for("object:state-changed:focused", "on Bitmaps", role="check menu item", name="Bitmaps", since=mark)
key("Escape", "Escape")
pump(0.5)

# The About box, opened through its menu item's action: its labels, links and button.
mark = len(events)
items["About..."].queryAction().doAction(0)
wait_for("window:activate", "for the About box", role="dialog", name="About", since=mark)
about = find(walk(app, []), "dialog", "About")
if check(about is not None, "no About dialog"):
    inside = walk(about, [])
    label_names = [n.name for n in inside if n.getRoleName() == "label"]
    for text in ("Lumora 2.1", "Windows Picture Viewer", "for bitmaps, icons and metafiles", "(32 bit version)",
                 "Copyright (c) 1998 Lumora Software"):
        check(text in label_names, "the About box has no label %r (%s)" % (text, label_names))
    links = [n for n in inside if n.getRoleName() == "link"]
    check([l.name for l in links] == ["lumora@example.org", "https://example.org/lumora"], "the links are %s" % [l.name for l in links])
    check(all(l.queryAction().getName(0) == "click" for l in links), "a link cannot be clicked")
    ok = find(inside, "push button", "OK")
    if check(ok is not None and "is default" in states(ok), "no default OK button in the About box"):
        mark = len(events)
        ok.queryAction().doAction(0)
        pump(5, lambda: find(walk(app, []), "dialog", "About") is None)
        check(find(walk(app, []), "dialog", "About") is None, "OK did not close the About box")
        wait_for("window:activate", "for the main window again", role="frame", name="Picture Viewer", since=mark)

# The help window: the topic's text and its links.
if wayland:
    finish()
subprocess.run(["xdotool", "windowraise", viewer, "windowfocus", "--sync", viewer], check=False)
pump(0.2)
key("F1")
helpapp = find_app("Help")
if check(helpapp is not None, "no help engine on the accessibility bus"):
    pump(5, lambda: find(walk(helpapp, []), "document text") is not None)
    hnodes = walk(helpapp, [])
    check(find(hnodes, "frame", "Lumora Help") is not None, "no help window 'Lumora Help'")
    doc = find(hnodes, "document text")
    if check(doc is not None, "no topic text in the help window"):
        check(len(text_of(doc)) > 100, "the topic's text is %r" % text_of(doc)[:80])
        check(len([n for n in walk(doc, []) if n.getRoleName() == "link"]) >= 3, "the contents topic has no links")
    check(find(hnodes, "push button") is not None, "no buttons in the help window")
finish()
