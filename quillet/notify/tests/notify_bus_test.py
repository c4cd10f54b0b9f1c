#!/usr/bin/python3
"""quillet-notify on a session bus with the recording notification server.

  dbus-run-session --config-file=session.conf -- \
      /usr/bin/python3 notify_bus_test.py QUILLET_NOTIFY QUILLET RECORDING_SERVER SESSION_CONF

Each case has its own HOME and data folder and starts the companion on a
test clock (QUILLET_NOTIFY_TEST_CLOCK). The waits are deadlines for
something to happen, never measurements.
"""
import contextlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import dbus

COMPANION, COMMAND, SERVER, SESSION_CONF = sys.argv[1:5]
DEADLINE = 10.0


def wait_for(test, what, deadline=DEADLINE):
    """`what` is a text, or a function giving one when the wait has failed."""
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        value = test()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + (what() if callable(what) else what))


class CompanionCase(unittest.TestCase):
    clock = "2026-03-14T09:00:00"
    capabilities = []

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="quillet-notify-")
        self.home = os.path.join(self.work, "home")
        self.data = os.path.join(self.work, "data")
        os.makedirs(self.home)
        os.makedirs(self.data)
        self.record = os.path.join(self.work, "record.jsonl")
        self.processes = []
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        self.env.update(HOME=self.home, QUILLET_DIR=self.data, QUILLET_NOTIFY_TEST_CLOCK=self.clock)
        self.data_left = self.data_folder_state()

    def tearDown(self):
        try:
            for process in reversed(self.processes):
                if process.poll() is None:
                    process.terminate()
                    process.wait(timeout=10)
                if process.stdout:
                    process.stdout.close()
            # The companion's whole run, its end included.
            self.check_data_untouched()
        finally:
            shutil.rmtree(self.work)

    def data_folder_state(self):
        """The data folder's names, and todo.db's identity, bytes and mtime."""
        path = os.path.join(self.data, "todo.db")
        db = None
        if os.path.lexists(path):
            st = os.lstat(path)
            content = None
            if os.path.isfile(path):
                with open(path, "rb") as read:
                    content = read.read()
            db = (st.st_ino, st.st_mtime_ns, content)
        return sorted(os.listdir(self.data)), db

    def check_data_untouched(self):
        """The companion never writes todo.db: the data folder is as the test
        left it (no other todo.db, no todo.bk, no temporary file)."""
        self.assertEqual(self.data_folder_state(), self.data_left,
                         "the data folder changed since the test's own last change; the companion said: " +
                         self.companion_stderr())

    @contextlib.contextmanager
    def writing_data(self):
        """A change of the data folder by the test (or a program standing for
        another writer): before it the folder is checked untouched, and what
        it holds after is what must stay."""
        self.check_data_untouched()
        yield
        self.data_left = self.data_folder_state()

    def write_items(self, items):
        """todo.db as another writer saves it: a new file renamed into place."""
        path = os.path.join(self.data, "todo.db")
        with self.writing_data():
            with open(path + ".w", "wb") as out:
                out.write(b"".join(item.encode("cp1252") + b"\r\n" for item in sorted(items)))
            os.replace(path + ".w", path)

    def start_server(self, env=None):
        server = subprocess.Popen([SERVER, self.record] + self.capabilities, stdout=subprocess.PIPE, env=env)
        self.processes.append(server)
        self.assertEqual(server.stdout.readline().strip(), b"ready")
        return server

    def stop_server(self, server):
        server.terminate()
        server.wait(timeout=10)
        wait_for(lambda: not dbus.SessionBus().name_has_owner("org.freedesktop.Notifications"), "the name to go")

    def start_companion(self, program=COMPANION, env=None):
        with open(os.path.join(self.work, "companion.err"), "ab") as stderr:
            companion = subprocess.Popen([program], env=env or self.env, stderr=stderr, cwd=self.work)
        self.processes.append(companion)
        return companion

    def start_private_bus(self, socket, config=SESSION_CONF, address=None):
        """A session bus of the test's own at unix:path=`socket` (or at
        `address`); its environment for the programs that are to use it."""
        address = address or "unix:path=" + socket
        env = dict(self.env, DBUS_SESSION_BUS_ADDRESS=address)
        daemon = subprocess.Popen(["dbus-daemon", "--nofork", "--config-file=" + config,
                                   "--address=" + address, "--print-address"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        self.processes.append(daemon)
        daemon.stdout.readline()
        return daemon, env

    def stop_companion(self, companion):
        companion.send_signal(signal.SIGTERM)
        companion.wait(timeout=10)

    def companion_stderr(self):
        if not os.path.exists(os.path.join(self.work, "companion.err")):
            return ""
        with open(os.path.join(self.work, "companion.err"), encoding="utf-8") as err:
            return err.read()

    def notifications(self):
        if not os.path.exists(self.record):
            return []
        with open(self.record, encoding="utf-8") as record:
            return [json.loads(line) for line in record]

    def wait_notifications(self, count):
        return wait_for(lambda: len(self.notifications()) >= count and self.notifications(),
                        lambda: "%d notification(s), have %s; the companion said: %s" %
                        (count, self.notifications(), self.companion_stderr()))

    def bodies(self):
        return [n["body"] for n in self.notifications()]


class Announcements(CompanionCase):
    def test_start_announces_due_items_in_one_notification(self):
        self.write_items(["26/03/%02d Overdue %d" % (day, day) for day in range(1, 7)] +
                    ["26/03/14 Today <b>&", "26/03/15 Tomorrow", "Notes without a date"])
        self.start_server()
        self.start_companion()
        [first] = self.wait_notifications(1)
        self.assertEqual(first["summary"], "7 items due")
        self.assertEqual(first["body"], "03/01/26 - Overdue 1\n03/02/26 - Overdue 2\n03/03/26 - Overdue 3\n"
                                        "03/04/26 - Overdue 4\n03/05/26 - Overdue 5\nand 2 more")
        self.assertEqual(first["actions"], ["default", "Open", "open", "Open"])
        self.assertEqual(first["hints"]["desktop-entry"], "org.quillet.Quillet")
        self.assertEqual(first["app_name"], "Quillet")

    def test_midnight_announces_the_new_days_items(self):
        self.env["QUILLET_NOTIFY_TEST_CLOCK"] = "2026-03-14T23:59:58"
        self.write_items(["26/03/14 Late today", "26/03/15 New day one", "26/03/15 New day two",
                                "26/03/16 Day after"])
        self.start_server()
        self.start_companion()
        self.wait_notifications(2)
        first, second = self.notifications()[:2]
        self.assertEqual((first["summary"], first["body"]), ("1 item due", "03/14/26 - Late today"))
        self.assertEqual((second["summary"], second["body"]),
                         ("2 items due", "03/15/26 - New day one\n03/15/26 - New day two"))

    def test_item_added_by_another_writer_is_announced_once(self):
        self.write_items(["26/03/14 First"])
        self.start_server()
        self.start_companion()
        self.wait_notifications(1)
        # The quillet command saves through the store; a future item is not due.
        for args in (["add", "2026-03-14", "Added", "later"], ["add", "2026-03-20", "Not", "due"]):
            with self.writing_data():
                subprocess.run([COMMAND] + args, env=self.env, check=True)
        self.wait_notifications(2)
        # A sync tool writes the same items again, and one more: only that one.
        with open(os.path.join(self.data, "todo.db"), "rb") as db:
            items = db.read().decode("cp1252").split("\r\n")[:-1]
        self.write_items(items + ["26/03/13 Synced"])
        self.wait_notifications(3)
        self.assertEqual(self.bodies()[1:], ["03/14/26 - Added later", "03/13/26 - Synced"])
        self.assertEqual(len(self.notifications()), 3)

    def test_restart_on_the_same_day_repeats_nothing(self):
        self.write_items(["26/03/14 Once"])
        self.start_server()
        companion = self.start_companion()
        self.wait_notifications(1)
        self.stop_companion(companion)
        self.write_items(["26/03/14 Once", "26/03/14 Added while off"])
        self.start_companion()
        self.wait_notifications(2)
        self.assertEqual(self.bodies(), ["03/14/26 - Once", "03/14/26 - Added while off"])
        state = os.path.join(self.home, ".local/state/quillet/notify-announced")
        with open(state, encoding="ascii") as lines:
            self.assertEqual(lines.read().splitlines()[:2], ["quillet-notify announced 1", "2026-03-14"])

    def test_a_new_day_after_a_restart_announces_again(self):
        self.write_items(["26/03/14 Still due"])
        self.start_server()
        companion = self.start_companion()
        self.wait_notifications(1)
        self.stop_companion(companion)
        self.env["QUILLET_NOTIFY_TEST_CLOCK"] = "2026-03-15T08:00:00"
        self.start_companion()
        self.wait_notifications(2)
        self.assertEqual(self.bodies(), ["03/14/26 - Still due"] * 2)

    def test_bad_or_missing_todo_db_is_no_crash(self):
        self.start_server()
        companion = self.start_companion()  # no todo.db at all
        for content in (b"\x00\x01binary\xff" * 100, b"26/03/14 no line end but \x00 NUL"):
            with self.writing_data(), open(os.path.join(self.data, "todo.db"), "wb") as db:
                db.write(content)
        with self.writing_data():
            os.remove(os.path.join(self.data, "todo.db"))
            os.mkdir(os.path.join(self.data, "todo.db"))
        time.sleep(0.5)
        self.assertIsNone(companion.poll())
        with self.writing_data():
            os.rmdir(os.path.join(self.data, "todo.db"))
        self.write_items(["26/03/14 Readable again"])
        self.wait_notifications(1)
        self.assertEqual(self.bodies(), ["03/14/26 - Readable again"])


class WithoutActions(CompanionCase):
    capabilities = ["body"]

    def test_a_server_without_actions_gets_none_and_plain_text(self):
        self.write_items(["26/03/14 A <b> & c"])
        self.start_server()
        self.start_companion()
        [first] = self.wait_notifications(1)
        self.assertEqual(first["actions"], [])
        self.assertEqual(first["body"], "03/14/26 - A <b> & c")


class ServiceComesLater(CompanionCase):
    def test_no_service_at_start_then_one(self):
        self.write_items(["26/03/14 Waiting"])
        companion = self.start_companion()
        wait_for(lambda: "no notification service" in self.companion_stderr(), "the waiting line")
        time.sleep(0.5)
        self.assertIsNone(companion.poll())
        self.start_server()
        self.wait_notifications(1)
        self.assertEqual(self.bodies(), ["03/14/26 - Waiting"])
        self.assertEqual(self.companion_stderr().count("\n"), 1, self.companion_stderr())

    def test_service_that_goes_and_comes_back_gets_what_was_added_meanwhile(self):
        self.write_items(["26/03/14 First"])
        server = self.start_server()
        self.start_companion()
        self.wait_notifications(1)
        self.stop_server(server)
        self.write_items(["26/03/14 First", "26/03/14 While away"])
        time.sleep(0.5)
        self.start_server()
        self.wait_notifications(2)
        self.assertEqual(self.bodies(), ["03/14/26 - First", "03/14/26 - While away"])
        # No service file: the companion waited for an owner, and said so once.
        self.assertEqual(self.companion_stderr().splitlines(),
                         ["quillet-notify: the notification service has gone; waiting for one"])

    def test_no_session_bus_at_start_then_one_then_the_session_ends(self):
        self.write_items(["26/03/14 Bus later"])
        socket = os.path.join(self.work, "bus")
        env = dict(self.env, DBUS_SESSION_BUS_ADDRESS="unix:path=" + socket)
        companion = self.start_companion(env=env)
        wait_for(lambda: "no session bus" in self.companion_stderr(), "the waiting line")
        daemon, _ = self.start_private_bus(socket)
        self.start_server(env=env)
        self.wait_notifications(1)
        self.assertEqual(self.bodies(), ["03/14/26 - Bus later"])
        daemon.terminate()
        daemon.wait(timeout=10)
        self.assertEqual(companion.wait(timeout=DEADLINE), 0)

    def test_no_session_bus_nor_its_folders_at_start(self):
        # The socket's folder, and the one above it, are made after the
        # companion's start, one after the other (as a session manager
        # makes the runtime folder).
        self.write_items(["26/03/14 Folders later"])
        socket = os.path.join(self.work, "run", "user", "bus")
        companion = self.start_companion(env=dict(self.env, DBUS_SESSION_BUS_ADDRESS="unix:path=" + socket))
        wait_for(lambda: "no session bus" in self.companion_stderr(), "the waiting line")
        time.sleep(1)
        os.mkdir(os.path.join(self.work, "run"))
        time.sleep(0.2)
        os.mkdir(os.path.join(self.work, "run", "user"))
        _, env = self.start_private_bus(socket)
        self.start_server(env=env)
        self.wait_notifications(1)
        self.assertEqual(self.bodies(), ["03/14/26 - Folders later"])
        self.assertIsNone(companion.poll())
        # Said once, and nothing but the waits (the bus may come before the
        # service does).
        said = self.companion_stderr().splitlines()
        self.assertEqual(len([line for line in said if "no session bus" in line]), 1, said)
        self.assertEqual([line for line in said if "no session bus" not in line and "no notification service" not in line],
                         [], said)

    def test_no_session_bus_at_an_address_without_a_file(self):
        # An abstract socket has no file to watch: the companion says so
        # and tries again now and then.
        self.write_items(["26/03/14 Abstract bus"])
        address = "unix:abstract=quillet-notify-test-%d-%s" % (os.getpid(), os.path.basename(self.work))
        companion = self.start_companion(env=dict(self.env, DBUS_SESSION_BUS_ADDRESS=address))
        wait_for(lambda: "no session bus" in self.companion_stderr(), "the waiting line")
        _, env = self.start_private_bus(None, address=address)
        self.start_server(env=env)
        self.wait_notifications(1)
        self.assertEqual(self.bodies(), ["03/14/26 - Abstract bus"])
        self.assertIsNone(companion.poll())
        said = self.companion_stderr().splitlines()
        self.assertEqual(len([line for line in said if "no session bus" in line and "no file to watch" in line]), 1, said)
        self.assertEqual([line for line in said if "no session bus" not in line and "no notification service" not in line],
                         [], said)
        self.assertEqual(self.companion_stderr().count("\n"), 1, self.companion_stderr())


class WithFakeReminder(CompanionCase):
    def setUp(self):
        super().setUp()
        # The companion beside a `quillet` that records its start.
        self.bin = os.path.join(self.work, "bin")
        os.makedirs(self.bin)
        self.companion_copy = os.path.join(self.bin, "quillet-notify")
        shutil.copy(COMPANION, self.companion_copy)
        self.started = os.path.join(self.work, "started")
        with open(os.path.join(self.bin, "quillet"), "w", encoding="ascii") as fake:
            fake.write('#!/bin/sh\necho "$# $(pwd)" >> "%s"\n' % self.started)
        os.chmod(os.path.join(self.bin, "quillet"), 0o755)

    def starts(self):
        if not os.path.exists(self.started):
            return []
        with open(self.started, encoding="utf-8") as started:
            return started.read().splitlines()

    def invoke(self, notification_id, key, bus=None):
        bus = bus or dbus.SessionBus()
        recorder = bus.get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications")
        recorder.InvokeAction(dbus.UInt32(notification_id), key, dbus_interface="org.quillet.Test.Recorder")


class Actions(WithFakeReminder):
    def test_default_and_open_actions_start_the_reminder(self):
        self.write_items(["26/03/14 Click me"])
        self.start_server()
        self.start_companion(self.companion_copy)
        [shown] = self.wait_notifications(1)
        self.invoke(shown["id"], "default")
        wait_for(lambda: len(self.starts()) == 1, "the reminder's start")
        self.invoke(shown["id"], "open")
        wait_for(lambda: len(self.starts()) == 2, "the second start")
        self.assertEqual(self.starts(), ["0 " + self.data] * 2)

    def test_actions_of_others_are_ignored(self):
        self.write_items(["26/03/14 Click me"])
        self.start_server()
        self.start_companion(self.companion_copy)
        [shown] = self.wait_notifications(1)
        # Another notification's id, another action, and a signal from a
        # connection that does not own the name.
        self.invoke(shown["id"] + 7, "default")
        self.invoke(shown["id"], "dismiss")
        subprocess.run(["dbus-send", "--session", "--type=signal", "/org/freedesktop/Notifications",
                        "org.freedesktop.Notifications.ActionInvoked", "uint32:%d" % shown["id"],
                        "string:default"], check=True)
        # Then a real one: the only start.
        self.invoke(shown["id"], "default")
        wait_for(lambda: self.starts(), "the reminder's start")
        time.sleep(0.5)
        self.assertEqual(len(self.starts()), 1)


class ServiceStartedByTheBus(WithFakeReminder):
    """A desktop whose notification service the bus starts on the first
    call (dunst, mako and xfce4-notifyd install a D-Bus service file)."""

    def activatable_bus(self):
        services = os.path.join(self.work, "services")
        os.makedirs(services)
        with open(os.path.join(services, "org.freedesktop.Notifications.service"), "w", encoding="ascii") as entry:
            entry.write("[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/usr/bin/python3 %s %s\n"
                        % (SERVER, self.record))
        with open(SESSION_CONF, encoding="utf-8") as plain:
            config = plain.read().replace("</busconfig>", "  <servicedir>%s</servicedir>\n</busconfig>" % services)
        config_file = os.path.join(self.work, "activating.conf")
        with open(config_file, "w", encoding="utf-8") as out:
            out.write(config)
        socket = os.path.join(self.work, "bus")
        _, env = self.start_private_bus(socket, config_file)
        self.env = env
        return dbus.bus.BusConnection(env["DBUS_SESSION_BUS_ADDRESS"])

    def test_the_first_notifications_click_starts_the_reminder(self):
        self.write_items(["26/03/14 Click me first"])
        bus = self.activatable_bus()
        self.assertFalse(bus.name_has_owner("org.freedesktop.Notifications"))
        self.start_companion(self.companion_copy)
        [shown] = self.wait_notifications(1)
        self.assertEqual(shown["body"], "03/14/26 - Click me first")
        self.invoke(shown["id"], "default", bus)
        wait_for(lambda: self.starts(), lambda: "the reminder's start; the companion said: " + self.companion_stderr())
        self.assertEqual(self.starts(), ["0 " + self.data])

    def test_a_service_that_exits_is_started_again_for_the_next_item(self):
        # Services the bus starts may end when idle, or be ended by the
        # user; the next announcement starts one again.
        self.write_items(["26/03/14 Before the exit"])
        bus = self.activatable_bus()
        self.start_companion(self.companion_copy)
        self.wait_notifications(1)
        owner = bus.get_name_owner("org.freedesktop.Notifications")
        pid = bus.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                "GetConnectionUnixProcessID", "s", (owner,))
        os.kill(pid, signal.SIGTERM)
        wait_for(lambda: not bus.name_has_owner("org.freedesktop.Notifications"), "the service to end")
        with self.writing_data():
            subprocess.run([COMMAND, "add", "2026-03-14", "After", "the", "exit"], env=self.env, check=True)
        [_, shown] = self.wait_notifications(2)
        self.assertEqual(self.bodies(), ["03/14/26 - Before the exit", "03/14/26 - After the exit"])
        self.assertNotEqual(bus.get_name_owner("org.freedesktop.Notifications"), owner)
        # The new service's notification is ours: its click opens the reminder.
        self.invoke(shown["id"], "default", bus)
        wait_for(lambda: self.starts(), lambda: "the reminder's start; the companion said: " + self.companion_stderr())
        self.assertNotIn("waiting", self.companion_stderr())


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[5:])
