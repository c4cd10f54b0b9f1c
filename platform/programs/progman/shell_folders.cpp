/*
 * Works out the shell's four folders from environment variables. Both base folders fall back to
 * HOME, and an empty string stands for "no place" all the way through: Under passes it on, and
 * EnsureFolder later refuses it.
 */
#include "platform/programs/progman/shell_folders.h"

#include <cstdlib>

namespace {

// Unset, empty and relative values all come back as "", so callers have one case to test.
std::string AbsoluteSetting(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

// $<name>, else $HOME/<fallback>, else "".
std::string BaseFolder(const char* name, const char* fallback) {
  std::string folder = AbsoluteSetting(name);
  if (folder.empty()) {
    const std::string home = AbsoluteSetting("HOME");
    if (home.empty()) return {};
    folder = home + "/" + fallback;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// Keeps an empty base empty; joining would turn it into "/applications", a folder in the root.
std::string Under(const std::string& base, const char* name) { return base.empty() ? base : base + "/" + name; }

}  // namespace

ShellFolders ShellFoldersFromEnvironment() {
  const std::string dataHome = BaseFolder("XDG_DATA_HOME", ".local/share");
  const std::string configHome = BaseFolder("XDG_CONFIG_HOME", ".config");
  ShellFolders folders;
  folders.data = AbsoluteSetting("PLATFORM_PROGMAN_DIR");
  if (folders.data.empty()) folders.data = Under(dataHome, "platform-progman");
  folders.applications = Under(dataHome, "applications");
  folders.directories = Under(dataHome, "desktop-directories");
  folders.mergedMenus = Under(configHome, "menus/applications-merged");
  return folders;
}
