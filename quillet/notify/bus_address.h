// Where the session bus will appear, for a companion started before it:
// the socket file of DBUS_SESSION_BUS_ADDRESS's first unix:path= address,
// else $XDG_RUNTIME_DIR/bus (where sd-bus looks when the variable is not
// set). Nothing for an address without a file (abstract sockets, TCP).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "quillet/command/data_folder.h"

std::optional<std::string> SessionBusSocketFile(const EnvironmentReader& environment);

// For the line on stderr when SessionBusSocketFile() names nothing: what
// the companion has instead of a file to watch.
std::string WhyNoSocketFile(const EnvironmentReader& environment);

// Where to watch for a socket file that is not there yet: the deepest of
// its folders that exists (`isFolder`), and the name in it that leads to
// the socket (the socket's own name once `folder` is the socket's folder).
struct SocketWatchPlace {
  std::string folder;
  std::string next;
  bool operator==(const SocketWatchPlace&) const = default;
};
SocketWatchPlace NearestWatchPlace(const std::string& socket,
                                   const std::function<bool(const std::string&)>& isFolder);
