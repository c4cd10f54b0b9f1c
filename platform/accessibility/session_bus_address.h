// Where the session bus is, from DBUS_SESSION_BUS_ADDRESS (or, without
// it, the user's runtime folder's "bus" socket, as sd-bus and GLib look),
// without connecting: a program with no session bus asks it nothing.
#pragma once

#include <string>

struct SessionBusPlace {
  enum class Kind {
    None,        // no session bus
    UnixSocket,  // a Unix socket: `path`, in the abstract namespace when `abstract`
    Other,       // a transport this reader does not speak (tcp, unixexec ...)
  };
  Kind kind = Kind::None;
  std::string path;
  bool abstract = false;
};

// From the two variables' values (null: not set). An address lists
// transports separated by ';', tried in order: the first Unix socket with
// a path or an abstract name is taken; values are %-escaped.
SessionBusPlace FindSessionBus(const char* address, const char* runtimeDir);
