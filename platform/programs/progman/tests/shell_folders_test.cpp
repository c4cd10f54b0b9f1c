// Where the shell keeps and publishes its files, from the settings.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/programs/progman/shell_folders.h"

namespace {

// One row of settings and the folders they must give. A null setting stands for a variable that is
// not set at all.
struct FolderCase {
  const char* home;
  const char* dataHome;
  const char* configHome;
  const char* progmanDir;
  ShellFolders expected;
};

// Overwrites whatever the row before left behind; a null value removes the variable, so no setting
// leaks from one row into the next.
void Set(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

TEST(ShellFolders, FromTheSettings) {
  // The "/d/" row expects "/d/applications", with a single slash. The "/p" row shows that
  // PLATFORM_PROGMAN_DIR moves the data folder alone: the other three still come from their base
  // folders.
  const FolderCase cases[] = {
      {"/h", nullptr, nullptr, nullptr,
       {"/h/.local/share/platform-progman", "/h/.local/share/applications", "/h/.local/share/desktop-directories",
        "/h/.config/menus/applications-merged"}},
      {"/h", "/d/", "/c", nullptr,
       {"/d/platform-progman", "/d/applications", "/d/desktop-directories", "/c/menus/applications-merged"}},
      // Relative base folders are ignored, as the base-directory rules say.
      {"/h", "rel", "rel", "rel",
       {"/h/.local/share/platform-progman", "/h/.local/share/applications", "/h/.local/share/desktop-directories",
        "/h/.config/menus/applications-merged"}},
      {"/h", "/d", nullptr, "/p", {"/p", "/d/applications", "/d/desktop-directories", "/h/.config/menus/applications-merged"}},
      {nullptr, nullptr, nullptr, nullptr, {"", "", "", ""}},
  };
  const char* saved = std::getenv("HOME");
  // Copied before the loop, because changing the environment can invalidate the pointer getenv
  // returned.
  const std::string home = saved ? saved : "";
  for (const FolderCase& c : cases) {
    Set("HOME", c.home);
    Set("XDG_DATA_HOME", c.dataHome);
    Set("XDG_CONFIG_HOME", c.configHome);
    Set("PLATFORM_PROGMAN_DIR", c.progmanDir);
    const ShellFolders f = ShellFoldersFromEnvironment();
    EXPECT_EQ(f.data, c.expected.data);
    EXPECT_EQ(f.applications, c.expected.applications);
    EXPECT_EQ(f.directories, c.expected.directories);
    EXPECT_EQ(f.mergedMenus, c.expected.mergedMenus);
  }
  // By now the old pointer serves only to tell whether HOME was set; the text comes from the copy.
  Set("HOME", saved ? home.c_str() : nullptr);
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "PLATFORM_PROGMAN_DIR"}) unsetenv(name);
}

}  // namespace
