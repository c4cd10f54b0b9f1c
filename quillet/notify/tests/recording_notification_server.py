#!/usr/bin/python3
"""A notification service for the tests: owns org.freedesktop.Notifications
on the session bus and records each Notify call as one JSON line.

  recording_notification_server.py RECORD_FILE [CAPABILITY...]

The capabilities default to body, actions and body-markup. For the tests it
also answers org.quillet.Test.Recorder.InvokeAction(id, key), which makes it
emit ActionInvoked for that notification as a user's click would.
"""
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Recorder(dbus.service.Object):
    def __init__(self, bus, record, capabilities):
        super().__init__(bus, PATH)
        self.record = record
        self.capabilities = capabilities
        self.last_id = 0

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout):
        self.last_id += 1
        entry = {"id": self.last_id, "app_name": str(app_name), "app_icon": str(app_icon),
                 "summary": str(summary), "body": str(body), "actions": [str(a) for a in actions],
                 "hints": {str(k): int(v) if isinstance(v, dbus.Byte) else str(v) for k, v in hints.items()}, "expire_timeout": int(expire_timeout)}
        with open(self.record, "a", encoding="utf-8") as out:
            out.write(json.dumps(entry) + "\n")
        return self.last_id

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return self.capabilities

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("recording", "quillet tests", "1", "1.2")

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, notification_id):
        self.NotificationClosed(notification_id, 3)

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, notification_id, action_key):
        pass

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, notification_id, reason):
        pass

    @dbus.service.method("org.quillet.Test.Recorder", in_signature="us", out_signature="")
    def InvokeAction(self, notification_id, action_key):
        self.ActionInvoked(notification_id, action_key)


def main():
    record = sys.argv[1]
    capabilities = sys.argv[2:] or ["body", "actions", "body-markup"]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    recorder = Recorder(bus, record, capabilities)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    loop = GLib.MainLoop()
    bus.call_on_disconnection(lambda _: loop.quit())
    print("ready", flush=True)
    loop.run()
    del name, recorder


if __name__ == "__main__":
    main()
