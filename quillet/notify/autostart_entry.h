// The user's autostart entry for the companion (where freedesktop desktops
// look for programs to start at login): $XDG_CONFIG_HOME/autostart/org.quillet.Quillet.Notify.desktop,
// $HOME/.config/autostart when XDG_CONFIG_HOME is not an absolute path. Its
// text is the installed template (packaging/org.quillet.Quillet.Notify.desktop)
// with Exec naming the companion by its full path, so that a moved
// installation, or one whose bin folder is not on PATH, starts too.
#pragma once

#include <optional>
#include <string>

#include "quillet/command/data_folder.h"

inline constexpr const char* kAutostartFileName = "org.quillet.Quillet.Notify.desktop";

std::optional<std::string> AutostartFolder(const EnvironmentReader& environment);

// The Exec value that runs `program` with no arguments: quoted and escaped
// as desktop entries want where it holds a reserved character. Nothing for
// a path a desktop entry cannot hold (control characters).
std::optional<std::string> DesktopExecOf(const std::string& program);

// The entry's text: the template with its Exec line made `exec`.
std::string AutostartEntryText(const std::string& exec);

// The template as it is installed (compiled in from the packaging folder).
extern const char* const kAutostartTemplate;
