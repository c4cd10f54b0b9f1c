"""A stand-in for a session bus on a Unix socket, serving one client, for
desktop_switch_test.sh: it answers as a bus and the accessibility bus
service would, or misbehaves as a broken or hung bus might.

    fake_bus_peer.py <socket path | @abstract name> <behaviour> <ready file>

Behaviours:
  answer:<little|big>:<IsEnabled>:<ScreenReaderEnabled>
      authenticates, answers Hello, and each property Get with the value
      (true, false, or error: the service has no owner), in that byte
      order. The client's messages are read with GLib's own D-Bus code and
      each is checked; exit status 1 names what was not as a client of a
      bus must send it.
  reject    refuses the authentication
  close     closes the connection at once
  silent    reads and never answers
  garbage   accepts the authentication, then sends bytes that are no message

The ready file is made once the socket listens.
"""

import os
import socket
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

problems = []


def expect(condition, what):
    if not condition:
        problems.append(what)


def read_line(conn, buffer):
    while b"\r\n" not in buffer:
        chunk = conn.recv(4096)
        if not chunk:
            return None, buffer
        buffer += chunk
    line, rest = buffer.split(b"\r\n", 1)
    return line, rest


def read_message(conn, buffer):
    while True:
        if len(buffer) >= 16:
            needed = Gio.DBusMessage.bytes_needed(buffer[:16])
            if len(buffer) >= needed:
                return Gio.DBusMessage.new_from_blob(buffer[:needed], Gio.DBusCapabilityFlags.NONE), buffer[needed:]
        chunk = conn.recv(4096)
        if not chunk:
            return None, buffer
        buffer += chunk


def answer(conn, order, values):
    big = order == "big"
    line, buffer = read_line(conn, b"")
    expect(line is not None and line.startswith(b"\0AUTH EXTERNAL "), f"an AUTH EXTERNAL line first, not {line!r}")
    if line is not None:
        uid = bytes.fromhex(line[len(b"\0AUTH EXTERNAL "):].decode()).decode()
        expect(uid == str(os.geteuid()), f"the user's own id {os.geteuid()}, not {uid!r}")
    conn.sendall(b"OK 0123456789abcdef0123456789abcdef\r\n")
    line, buffer = read_line(conn, buffer)
    expect(line == b"BEGIN", f"BEGIN after AUTH, not {line!r}")
    serial = 100

    def send(message):
        nonlocal serial
        serial += 1
        message.set_serial(serial)
        if big:
            message.set_byte_order(Gio.DBusMessageByteOrder.BIG_ENDIAN)
        try:
            conn.sendall(message.to_blob(Gio.DBusCapabilityFlags.NONE))
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client knew enough and left

    hello, buffer = read_message(conn, buffer)
    expect(hello is not None and hello.get_member() == "Hello" and hello.get_destination() == "org.freedesktop.DBus"
           and hello.get_path() == "/org/freedesktop/DBus" and hello.get_interface() == "org.freedesktop.DBus",
           "Hello to the bus first")
    if hello is None:
        return
    reply = Gio.DBusMessage.new_method_reply(hello)
    reply.set_body(GLib.Variant("(s)", (":1.7",)))
    send(reply)
    acquired = Gio.DBusMessage.new_signal("/org/freedesktop/DBus", "org.freedesktop.DBus", "NameAcquired")
    acquired.set_destination(":1.7")
    acquired.set_body(GLib.Variant("(s)", (":1.7",)))
    send(acquired)
    asked = []
    for _ in range(2):
        get, buffer = read_message(conn, buffer)
        if get is None:
            break
        body = get.get_body()
        args = body.unpack() if body is not None else None
        expect(get.get_destination() == "org.a11y.Bus" and get.get_path() == "/org/a11y/bus"
               and get.get_interface() == "org.freedesktop.DBus.Properties" and get.get_member() == "Get"
               and get.get_signature() == "ss", f"a Get of org.a11y.Bus's property, not {get.print_(0)}")
        expect(get.get_flags() & Gio.DBusMessageFlags.NO_AUTO_START, "the Get starts no service")
        expect(args is not None and args[0] == "org.a11y.Status", f"a property of org.a11y.Status, not {args!r}")
        name = args[1] if args else ""
        asked.append(name)
        value = values.get(name, "error")
        if value == "error":
            reply = Gio.DBusMessage.new_method_error_literal(get, "org.freedesktop.DBus.Error.NameHasNoOwner",
                                                             "no owner")
        else:
            reply = Gio.DBusMessage.new_method_reply(get)
            reply.set_body(GLib.Variant("(v)", (GLib.Variant("b", value == "true"),)))
        send(reply)
    expect(sorted(asked) == ["IsEnabled", "ScreenReaderEnabled"] or (asked and values.get(asked[0]) == "true"),
           f"both properties asked (or the first said yes), asked {asked}")
    # The client closes once it knows.
    try:
        while conn.recv(4096):
            pass
    except ConnectionResetError:
        pass


def main():
    where, behaviour, ready = sys.argv[1:4]
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    if not where.startswith("@") and os.path.exists(where):
        os.unlink(where)  # the socket of the stand-in before
    server.bind("\0" + where[1:] if where.startswith("@") else where)
    server.listen(1)
    open(ready, "w").close()
    conn, _ = server.accept()
    if behaviour.startswith("answer:"):
        _, order, enabled, reader = behaviour.split(":")
        answer(conn, order, {"IsEnabled": enabled, "ScreenReaderEnabled": reader})
    elif behaviour == "reject":
        read_line(conn, b"")
        conn.sendall(b"REJECTED EXTERNAL\r\n")
        while conn.recv(4096):
            pass
    elif behaviour == "close":
        pass
    elif behaviour == "silent":
        while conn.recv(4096):
            pass
    elif behaviour == "garbage":
        read_line(conn, b"")
        conn.sendall(b"OK 0123456789abcdef0123456789abcdef\r\n" + b"\xff" * 32)
        while conn.recv(4096):
            pass
    conn.close()
    for p in problems:
        print("fake bus:", p)
    sys.exit(1 if problems else 0)


main()
