// Where the shell keeps its groups and where it publishes them to the
// desktop's menus (freedesktop base directories):
//   data          $PLATFORM_PROGMAN_DIR, else $XDG_DATA_HOME/platform-progman,
//                 else ~/.local/share/platform-progman
//   applications  $XDG_DATA_HOME/applications          (.desktop, one per item)
//   directories   $XDG_DATA_HOME/desktop-directories   (.directory, one per group)
//   mergedMenus   $XDG_CONFIG_HOME/menus/applications-merged  (.menu, one per group)
// XDG_DATA_HOME defaults to ~/.local/share and XDG_CONFIG_HOME to ~/.config;
// a relative setting is ignored, as the base-directory rules say.
#pragma once

#include <string>

struct ShellFolders {
  std::string data;
  std::string applications;
  std::string directories;
  std::string mergedMenus;
};

// Empty fields where neither the setting nor a home folder gives a place.
ShellFolders ShellFoldersFromEnvironment();
