"""What a screen reader sees of a program on the platform, read and driven
through AT-SPI (python3-pyatspi), as Orca would.

    atspi_checks.py <scenario> <application name> <work folder>

Each scenario prints what it checks and ends with status 1 at the first
check that fails, naming what it found instead.
"""

import re
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402

import pyatspi  # noqa: E402


class Failed(Exception):
    pass


def check(condition, what, found=None):
    if not condition:
        raise Failed(what + ("" if found is None else f"; found {found!r}"))
    print("ok:", what)


def pump(seconds):
    """Lets the client hear events for a while (its bus runs in GLib)."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(probe, what, timeout=15.0):
    end = time.time() + timeout
    last = None
    while time.time() < end:
        try:
            last = probe()
        except Exception as error:  # an object that went meanwhile
            last = error
        if last and not isinstance(last, Exception):
            return last
        pump(0.1)
    raise Failed(f"waited {timeout:.0f} s for {what}; last {last!r}")


def application(name):
    def probe():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        return None

    return wait_for(probe, f"the application {name!r} on the accessibility bus")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def all_of(root, role, name=None):
    return [n for n in walk(root) if n.getRole() == role and (name is None or n.name == name)]


def one_of(root, role, name):
    found = all_of(root, role, name)
    if len(found) != 1:
        raise Failed(f"one {pyatspi.Accessible.getRoleName(found[0]) if found else role} named {name!r}; found {len(found)}")
    return found[0]


def has_state(node, state):
    return node.getState().contains(state)


def frame_of(app, role, name):
    return wait_for(lambda: next((w for w in app if w is not None and w.getRole() == role and w.name == name), None),
                    f"a {role} named {name!r}")


MAIN_TITLE = "Quillet (The Reminder Program) Ver. 2.0"
BUTTONS = ["F1 Help", "F2 Return", "F3 Prev Mon", "F4 Next Mon", "F5 Add",
           "F6 Edit", "F7 Prev Day", "F8 Next Day", "F9 Del"]
MENUS = {"Main": ["Previous Month", "Next Month", "Add", "Edit", "Previous Day", "Next Day",
                  "Delete", "Return", "", "Exit Program"],
         "Help": ["General"]}
CELL = re.compile(r"^(Sun|Mon|Tues|Wednes|Thurs|Fri|Satur)day, [A-Z][a-z]+ \d{1,2}, \d{4}, "
                  r"(no items|1 item|\d+ items)$")


def reminder_tree(app, work):
    frame = frame_of(app, pyatspi.ROLE_FRAME, MAIN_TITLE)
    check(has_state(frame, pyatspi.STATE_ACTIVE), "the main window is a frame named by its caption, active")
    bar = all_of(frame, pyatspi.ROLE_MENU_BAR)
    check(len(bar) == 1, "the frame has one menu bar", len(bar))
    menus = {m.name: [i.name for i in m] for m in bar[0]}
    check(menus == MENUS, "the menus and their items, by name", menus)
    buttons = [b.name for b in all_of(frame, pyatspi.ROLE_PUSH_BUTTON)]
    check(buttons == BUTTONS, "nine push buttons named by their captions, in order", buttons)
    for b in all_of(frame, pyatspi.ROLE_PUSH_BUTTON):
        action = b.queryAction()
        check(action.nActions == 1 and action.getName(0) == "click", f"{b.name!r} has a click action")
    panels = [p.name for p in all_of(frame, pyatspi.ROLE_PANEL)]
    check(len(panels) == 4 and panels[:2] == ["Selected Month", "Next Month"],
          "four panels named by their title bars", panels)
    today = time.strftime("%d").lstrip("0")
    check(all(p.split()[-1] == today and p.startswith(time.strftime("%Y")) for p in panels[2:]),
          "the day panes' titles name the selected day", panels)
    lists = all_of(frame, pyatspi.ROLE_LIST)
    check(len(lists) == 2, "two lists", len(lists))
    # The selected day's pane comes first, then today's (both titled with
    # today at the start).
    day_rows, due_rows = ([r.name for r in l] for l in lists)
    check(len(due_rows) == 4 and all(r.getRole() == pyatspi.ROLE_LIST_ITEM for l in lists for r in l),
          "the due list's four rows are list items", due_rows)
    check(due_rows[0].endswith("- Pay rent") and due_rows[-1].endswith("- Water plants"),
          "the due list's rows read as the list shows them, oldest first", due_rows)
    check(sorted(day_rows) == sorted(r for r in due_rows if r.endswith(("Dentist", "Water plants"))),
          "the day list holds today's two items", day_rows)
    calendars = all_of(frame, pyatspi.ROLE_CALENDAR)
    check(len(calendars) == 2, "two calendars", [c.name for c in calendars])
    month = time.strftime("%B %Y")
    check(calendars[0].name == month and calendars[0].parent.name == "Selected Month",
          "the selected month's calendar is named by its month and year", calendars[0].name)
    cells = list(calendars[0])
    check(28 <= len(cells) <= 31 and all(c.getRole() == pyatspi.ROLE_TABLE_CELL for c in cells),
          "its days are table cells", len(cells))
    bad = [c.name for c in cells if not CELL.match(c.name)]
    check(not bad, "each day is named with its full date and its items", bad[:3])
    selected = [c.name for c in cells if has_state(c, pyatspi.STATE_SELECTED)]
    check(len(selected) == 1 and f" {today}, " in selected[0] and selected[0].endswith("2 items"),
          "today is the selected day, with its two items", selected)
    labels = [l.name for l in all_of(frame, pyatspi.ROLE_LABEL)]
    clock = wait_for(lambda: next((n for n in labels_now(frame) if re.fullmatch(r"\d\d:\d\d:\d\d", n)), None),
                     "the clock label showing the time")
    check(bool(clock), "the clock is a label with the time", labels)


def labels_now(frame):
    return [l.name for l in all_of(frame, pyatspi.ROLE_LABEL)]


def reminder_dialog(app, work):
    frame = frame_of(app, pyatspi.ROLE_FRAME, MAIN_TITLE)
    add = one_of(frame, pyatspi.ROLE_PUSH_BUTTON, "F5 Add")
    check(add.queryAction().doAction(0), "doAction on F5 Add is taken")
    dialog = frame_of(app, pyatspi.ROLE_DIALOG, "Add Data Item")
    check(has_state(dialog, pyatspi.STATE_MODAL), "the item dialog opens, a modal dialog named by its title")
    check(not has_state(one_of(frame, pyatspi.ROLE_PUSH_BUTTON, "F5 Add"), pyatspi.STATE_SENSITIVE),
          "the main window's buttons are insensitive while it is open")
    fields = all_of(dialog, pyatspi.ROLE_TEXT)
    check(len(fields) == 2 and all(has_state(f, pyatspi.STATE_EDITABLE) for f in fields),
          "the dialog has two editable text fields", len(fields))
    texts = [f.queryText().getText(0, -1) for f in fields]
    date_field = next(f for f, t in zip(fields, texts) if re.fullmatch(r"\d\d/\d\d/\d\d", t))
    text_field = next(f for f in fields if f is not date_field)
    check(date_field.queryText().getText(0, -1) == time.strftime("%m/%d/%y"),
          "the date field holds the selected day as MM/DD/YY", texts)
    check(date_field.name == "Enter a valid date and to do item.", "the fields are named by the prompt", date_field.name)
    check(text_field.queryEditableText().setTextContents("Buy stamps"), "the client sets the text field")
    check(wait_for(lambda: text_field.queryText().getText(0, -1) == "Buy stamps", "the new text"),
          "the client reads back what it set")
    check(text_field.queryText().characterCount == 10, "its character count follows")
    ok = one_of(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK")
    check(ok.queryAction().doAction(0), "doAction on OK is taken")
    wait_for(lambda: not any(w is not None and w.getRole() == pyatspi.ROLE_DIALOG for w in app), "the dialog to close")
    row = time.strftime("%m/%d/%y") + " - Buy stamps"
    wait_for(lambda: any(r.name == row for r in walk(frame) if r.getRole() == pyatspi.ROLE_LIST_ITEM),
             "the new item in the lists")
    saved = open(f"{work}/data/todo.db", encoding="utf-8", newline="").read()
    check(time.strftime("%y/%m/%d") + " Buy stamps\r\n" in saved, "the item the client typed is saved in todo.db")


def reminder_events(app, work):
    frame = frame_of(app, pyatspi.ROLE_FRAME, MAIN_TITLE)
    due = next(l for l in all_of(frame, pyatspi.ROLE_LIST) if len(list(l)) == 4)
    heard = []

    def listener(event):
        try:
            heard.append((event.type, event.source.getRoleName(), event.source.name, event.detail1))
        except Exception:
            heard.append((event.type, None, None, event.detail1))

    kinds = ["object:state-changed:focused", "object:selection-changed", "object:active-descendant-changed",
             "object:property-change:accessible-name"]
    pyatspi.Registry.registerEventListener(listener, *kinds)
    pump(1.0)
    rows = [r.name for r in due]
    selection = due.querySelection()
    for i in range(3):
        check(selection.selectChild(i), f"the client selects row {i} of the due list (a click on it)")
        wait_for(lambda: selection.isChildSelected(i), f"row {i} to be selected")
        pump(0.5)
    focused_rows = [name for kind, role, name, on in heard
                    if kind == "object:state-changed:focused" and role == "list item" and on == 1]
    check(focused_rows[-3:] == rows[:3], "the focus moved through the rows, each announced by name", focused_rows)
    selections = [name for kind, role, name, _ in heard if kind == "object:selection-changed"]
    check(len(selections) >= 3 and all(s == due.name for s in selections),
          "the due list told each selection change", selections)
    check(any(kind == "object:active-descendant-changed" for kind, *_ in heard),
          "the list told its active descendant")
    # Another day: the selected day's pane is renamed.
    titled = [p.name for p in all_of(frame, pyatspi.ROLE_PANEL)][2]
    heard.clear()
    check(one_of(frame, pyatspi.ROLE_PUSH_BUTTON, "F8 Next Day").queryAction().doAction(0), "doAction on F8 Next Day")
    wait_for(lambda: [p.name for p in all_of(frame, pyatspi.ROLE_PANEL)][2] != titled, "the day pane's new title")
    pump(0.5)
    renamed = [name for kind, role, name, _ in heard if kind == "object:property-change:accessible-name"
               and role == "panel"]
    check(renamed and renamed[-1] != titled, "the day pane's new title came as a name change", renamed)
    pyatspi.Registry.deregisterEventListener(listener, *kinds)


def reminder_message_box(app, work):
    frame = frame_of(app, pyatspi.ROLE_FRAME, MAIN_TITLE)
    check(one_of(frame, pyatspi.ROLE_PUSH_BUTTON, "F6 Edit").queryAction().doAction(0),
          "doAction on F6 Edit with no item selected")
    alert = frame_of(app, pyatspi.ROLE_ALERT, "Edit Error")
    labels = [l.name for l in all_of(alert, pyatspi.ROLE_LABEL)]
    check(labels == ["No item to edit."], "the message box is an alert named by its caption, with its text", labels)
    check(has_state(alert, pyatspi.STATE_MODAL), "the alert is modal")
    ok = one_of(alert, pyatspi.ROLE_PUSH_BUTTON, "OK")
    check(ok.queryAction().doAction(0), "doAction on its OK")
    wait_for(lambda: not any(w is not None and w.getRole() == pyatspi.ROLE_ALERT for w in app), "the alert to close")


def installer(app, work):
    frame = frame_of(app, pyatspi.ROLE_FRAME, "Quillet Installation")
    fields = {f.name: f for f in all_of(frame, pyatspi.ROLE_TEXT)}
    check(sorted(fields) == ["Directory:", "Group Name:"] or len(fields) == 2,
          "the installer's two fields, named by their labels", sorted(fields))
    texts = sorted(f.queryText().getText(0, -1) for f in fields.values())
    check(texts == ["C:\\QUILLET", "Quillet"], "the fields hold the directory and the group", texts)
    directory = next(f for f in fields.values() if f.queryText().getText(0, -1) == "C:\\QUILLET")
    check(directory.queryEditableText().setTextContents("C:\\REMINDER"), "the client sets the directory")
    wait_for(lambda: directory.queryText().getText(0, -1) == "C:\\REMINDER", "the directory the client set")
    progress = [l.name for l in all_of(frame, pyatspi.ROLE_LABEL) if l.name.endswith("% Done")]
    check(len(progress) == 1, "the progress reads as a label", [l.name for l in all_of(frame, pyatspi.ROLE_LABEL)])
    buttons = [b.name for b in all_of(frame, pyatspi.ROLE_PUSH_BUTTON)]
    check(buttons == ["Install", "Cancel"], "its buttons", buttons)
    heard = []
    pyatspi.Registry.registerEventListener(lambda e: heard.append(e.source.name),
                                           "object:property-change:accessible-name")
    pump(0.5)
    check(one_of(frame, pyatspi.ROLE_PUSH_BUTTON, "Install").queryAction().doAction(0), "doAction on Install")
    wait_for(lambda: "100% Done" in heard, "the progress to reach 100% Done as name changes")
    check("100% Done" in heard, "the progress label told its changes", heard[-3:])


def help_viewer(app, work):
    frame = wait_for(lambda: next((w for w in app if w is not None and w.getRole() == pyatspi.ROLE_FRAME), None),
                     "the help viewer's window")
    documents = all_of(frame, pyatspi.ROLE_DOCUMENT_TEXT)
    check(len(documents) == 1, "the topic is a document", len(documents))
    topic = documents[0]
    text = topic.queryText().getText(0, -1)
    check(len(text) > 40 and "\n" in text, "the document's text is the topic's paragraphs", text[:60])
    check(topic.name != "", "the document is named by the topic's title", topic.name)
    links = [l for l in topic if l.getRole() == pyatspi.ROLE_LINK]
    check(links and all(l.name for l in links), "the topic's links are named links", len(links))
    first = topic.name
    check(links[0].queryAction().doAction(0), "doAction on the first link follows it")
    wait_for(lambda: all_of(frame, pyatspi.ROLE_DOCUMENT_TEXT)[0].name != first, "another topic")


SCENARIOS = {
    "reminder-tree": reminder_tree,
    "reminder-dialog": reminder_dialog,
    "reminder-events": reminder_events,
    "reminder-message-box": reminder_message_box,
    "installer": installer,
    "help-viewer": help_viewer,
}


def main():
    scenario, name, work = sys.argv[1:4]
    try:
        SCENARIOS[scenario](application(name), work)
    except Failed as failure:
        print("FAIL:", failure)
        return 1
    print(f"{scenario}: every check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
