#!/usr/bin/python3
"""A screen reader's view of QuorvelMobile, read over AT-SPI.

Runs inside a private D-Bus session on an X display of its own (the caller provides both):
starts the accessibility bus, starts the program, and then, as a screen reader would, reads
the plan of every room of the example house, changes the room, tabs through the actors and
presses the switch the keyboard is on and then another one, checking what it hears against
the project file. Prints one line per finding and "PASS" at the end; exits non-zero at the
first failure.

Arguments: PROGRAM PROJECT PRESSED_ACTOR
"""

import os
import subprocess
import sys
import time
import warnings
import xml.etree.ElementTree as ElementTree

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The Python bindings mark every interface getter deprecated; they are what there is.
warnings.simplefilter("ignore", DeprecationWarning)

PAGE_DOWN = 0xFF56
PAGE_UP = 0xFF55
TAB = 0xFF09
SHIFT_TAB = 0xFE20

ROLE = {"schalter": "push button", "dimmer": "slider"}
ACTIONS = {
    "schalter": [("Press", "Drücken")],
    "dimmer": [("Press", "Drücken"), ("Increase", "Erhöhen"), ("Decrease", "Verringern")],
}


class Failure(Exception):
    pass


def check(condition, text):
    if not condition:
        raise Failure(text)


def expected_rooms(project):
    """The rooms of the project file: name and actors in reading order (top to bottom, then
    left to right), each as (name, element tag)."""
    with open(project, "rb") as handle:
        data = handle.read()
    root = ElementTree.fromstring(data.decode("latin-1").split("?>", 1)[1])
    rooms = []
    for room in root.findall("raum"):
        actors = []
        for element in room:
            if element.tag not in ROLE:
                continue
            position = element.find("position")
            actors.append((int(position.get("y")), int(position.get("x")), element.get("name"), element.tag))
        actors.sort(key=lambda actor: (actor[0], actor[1]))
        rooms.append((room.get("name"), [(name, tag) for _, _, name, tag in actors]))
    return rooms


class Listener:
    """Keeps every event of the kinds a screen reader follows."""

    KINDS = [
        "focus:",
        "object:state-changed:focused",
        "object:state-changed:checked",
        "object:property-change:accessible-description",
        "object:property-change:accessible-name",
        "object:state-changed:showing",
    ]

    def __init__(self):
        self.events = []
        self._listener = Atspi.EventListener.new(self._heard)
        for kind in self.KINDS:
            self._listener.register(kind)

    def _heard(self, event):
        try:
            source = event.source
            if event.type.startswith("object:state-changed:showing") and source.get_role_name() != "notification":
                return
            self.events.append((event.type, source.get_name(), source.get_description(), event.detail1))
        except GLib.Error:
            self.events.append((event.type, None, None, event.detail1))

    def take(self):
        events, self.events = self.events, []
        return events


def pump(seconds, until=None):
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if until and until():
            return True
        time.sleep(0.02)
    return bool(until and until())


def key(keysym):
    Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)


def find_plan(deadline_seconds=20):
    found = {}

    def look():
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is None or app.get_name() != "QuorvelMobile":
                continue
            for j in range(app.get_child_count()):
                frame = app.get_child_at_index(j)
                for k in range(frame.get_child_count()):
                    child = frame.get_child_at_index(k)
                    if child.get_role_name() == "filler":
                        found["plan"] = child
                        return True
        return False

    check(pump(deadline_seconds, look), "the program's plan never appeared on the accessibility bus")
    return found["plan"]


def actors_of(plan):
    plan.clear_cache()
    actors = []
    for i in range(plan.get_child_count()):
        actor = plan.get_child_at_index(i)
        actor.clear_cache()
        actors.append(actor)
    return actors


def actions_of(actor):
    action = actor.get_action_iface()
    if action is None:
        return []
    return [(action.get_action_name(i), action.get_action_description(i)) for i in range(action.get_n_actions())]


def read_room(plan, room):
    name, expected = room
    check(plan.get_name() == name, f"the plan is named {plan.get_name()!r}, not after the room {name!r}")
    actors = actors_of(plan)
    heard = [(actor.get_name(), actor.get_role_name()) for actor in actors]
    wanted = [(actor_name, ROLE[tag]) for actor_name, tag in expected]
    check(heard == wanted, f"room {name}: heard {heard}, wanted {wanted}")
    for actor, (actor_name, tag) in zip(actors, expected):
        check(actor.get_description() == "aus", f"{actor_name}: state {actor.get_description()!r}, wanted 'aus'")
        check(actions_of(actor) == ACTIONS[tag], f"{actor_name}: actions {actions_of(actor)}")
        if tag == "dimmer":
            value = actor.get_value_iface()
            check(value is not None, f"{actor_name}: no value")
            levels = (value.get_minimum_value(), value.get_current_value(), value.get_maximum_value())
            check(levels == (0, 0, 16), f"{actor_name}: levels {levels}")
    print(f"room {name}: {len(actors)} actors with names, roles, states and actions")


def main():
    program, project, pressed = sys.argv[1:4]
    rooms = expected_rooms(project)
    check(len(rooms) > 1, "the example house has one room only")

    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    app = None
    try:
        time.sleep(0.5)
        Atspi.init()
        listener = Listener()
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        app = subprocess.Popen([program], env=environment)
        plan = find_plan()
        check(pump(10, lambda: plan.get_name() == rooms[0][0]), "the plan never showed the first room")

        # Every room, each announced as the plan's new name when PageDown shows it.
        # The keys go where the pointer is: no window manager gives the window the focus.
        extents = plan.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
        Atspi.generate_mouse_event(extents.x + extents.width - 2, extents.y + extents.height - 2, "abs")
        plan.get_component_iface().grab_focus()
        pump(0.5)
        for index, room in enumerate(rooms):
            if index > 0:
                listener.take()
                key(PAGE_DOWN)
                check(pump(5, lambda: plan.get_name() == room[0]), f"PageDown did not show room {room[0]}")
                pump(0.3)
                names = [e for e in listener.take() if e[0].endswith("accessible-name") and e[1] == room[0]]
                check(names, f"no name change announced room {room[0]}")
            read_room(plan, room)
        for _ in rooms[1:]:
            key(PAGE_UP)
        check(pump(5, lambda: plan.get_name() == rooms[0][0]), "PageUp did not go back to the first room")
        pump(0.3)

        # One focus event for each Tab, on the actors in reading order.
        listener.take()
        first = rooms[0][1]
        for _ in first:
            key(TAB)
            pump(0.2)
        pump(0.5)
        focused = [e[1] for e in listener.take() if e[0] == "object:state-changed:focused" and e[3] == 1]
        check(focused == [name for name, _ in first], f"the Tabs focused {focused}")
        print(f"{len(first)} Tabs: a focus event for each, in reading order")

        # Pressing the switch the keyboard is on sends it; its state follows: sending, then
        # answered, each also shown as a notification, which is what a screen reader speaks.
        names = [name for name, _ in first]
        for _ in range(len(names) - 1 - names.index(pressed)):
            key(SHIFT_TAB)
            pump(0.2)
        pump(0.5)
        actor = next(a for a in actors_of(plan) if a.get_name() == pressed)
        check(actor.get_state_set().contains(Atspi.StateType.FOCUSED), f"Shift+Tab did not go back to {pressed}")
        listener.take()
        actor.get_action_iface().do_action(0)
        check(pump(10, lambda: actor.get_description() == "an"), f"{pressed} never became 'an'")
        pump(0.3)
        events = listener.take()
        states = [e[2] for e in events if e[0].endswith("accessible-description") and e[1] == pressed]
        check(states[:1] == ["wird gesendet"] and states[-1:] == ["an"], f"{pressed} was told {states}")
        checked = [e[3] for e in listener.take() + events if e[0] == "object:state-changed:checked" and e[1] == pressed]
        check(checked == [1], f"{pressed} was not told pressed once: {checked}")
        notified = [e[1] for e in events if e[0].endswith("showing") and e[3] == 1]
        wanted = [f"{pressed}: wird gesendet", f"{pressed}: an"]
        check(notified == wanted, f"the notifications said {notified}, wanted {wanted}")
        print(f"notifications: {' / '.join(notified)}")

        # Another actor's answer is not spoken over the one the keyboard is on.
        other = next(a for a in actors_of(plan) if a.get_role_name() == "push button" and a.get_name() != pressed)
        other.get_action_iface().do_action(0)
        check(pump(10, lambda: other.get_description() == "an"), f"{other.get_name()} never became 'an'")
        pump(0.3)
        notified = [e[1] for e in listener.take() if e[0].endswith("showing")]
        check(not notified, f"pressing {other.get_name()} away from the keyboard notified {notified}")
        print(f"Drücken on {pressed}: {' -> '.join(states)}, then pressed")
        print("PASS")
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        if app is not None:
            app.terminate()
            try:
                app.wait(5)
            except subprocess.TimeoutExpired:
                app.kill()
        bus.terminate()


if __name__ == "__main__":
    sys.exit(main())
