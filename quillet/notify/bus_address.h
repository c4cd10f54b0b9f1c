// Where the session bus will appear, for a companion started before it:
// the socket file of DBUS_SESSION_BUS_ADDRESS's first unix:path= address,
// else $XDG_RUNTIME_DIR/bus (where sd-bus looks when the variable is not
// set). Nothing for an address without a file (abstract sockets, TCP).
#pragma once

#include <optional>
#include <string>

#include "quillet/command/data_folder.h"

std::optional<std::string> SessionBusSocketFile(const EnvironmentReader& environment);
