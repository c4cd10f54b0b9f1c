// ReminderOnXvfb: a test fixture that runs the real quillet.exe on a private
// Xvfb. Each test gets its own temp folder (the reminder's current folder,
// where todo.db and todo.bk live) and its own session folder, so copies of
// other tests or of the user never take part in the single-instance
// handshake. Files stay behind only when a test failed.
//   StartReminder       quillet.exe in the test folder; its process id
//   WaitForWindow       the X id of a window once it is viewable
//   FindMainWindow      the same for the main window
//   AddItem             F5, a date and a text typed, Enter, as a user adds
//   AddItemAndWait      the same, then waits until the dialog has gone
//   WaitForFile         polls a file until it holds the expected bytes
//   ReadFile / WriteFile / FileExists   on paths inside the test folder
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/xvfb_session.h"

// An X id as xprop prints it (0x hexadecimal) turned into xdotool's decimal.
std::string DecimalWindowId(const std::string& hex);

// The main window's title as xdotool's --name pattern (a regular expression).
inline constexpr const char* kMainWindowPattern = "^Quillet \\(The Reminder Program\\) Ver\\. 2\\.0$";

class ReminderOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts openbox on the display and waits until it frames new windows.
  void StartWindowManager();

  // Starts quillet.exe in the test folder; stderr goes to `stderrName` there.
  // `show` is its PLATFORM_SHOW ("" for the default, normal); `more` sets
  // (or, empty, unsets) further variables of its environment.
  pid_t StartReminder(const std::string& stderrName, const std::string& show = "",
                      const std::map<std::string, std::string>& more = {});
  // The X id (decimal, as xdotool prints it) of a viewable window whose
  // title matches `pattern` (a regular expression); empty when none shows
  // within ten seconds.
  std::string WaitForWindow(const std::string& pattern);
  // The same for the main window.
  std::string FindMainWindow();
  // Every window with the main window's title, viewable or not.
  std::vector<std::string> MainWindows();

  // What the window manager says about a window, as xprop prints it.
  std::string Prop(const std::string& id, const char* property);
  // The X id of the window the window manager keeps on top (the last of
  // _NET_CLIENT_LIST_STACKING, bottom to top), in decimal as xdotool
  // prints; empty when there is none.
  std::string TopWindow();
  // The X id (decimal) of the window the window manager made active.
  std::string ActiveWindow();
  // F5 in the main window, then the add dialog: the text field has the
  // focus; Shift+Tab goes back to the date field (last in the tab order),
  // whose prefilled date is replaced. Enter presses the default OK button.
  void AddItem(const std::string& mainWindow, const std::string& date, const std::string& text);
  // As AddItem, then waits until the change is saved (the dialog is gone).
  void AddItemAndWait(const std::string& mainWindow, const std::string& date, const std::string& text);

  // The whole screen as the PNG `png`, its folder made, converted from the
  // root's dump by the program `converter` (xwd_to_png, which widens a dump
  // in the screen's own pixel size).
  void SaveScreen(const std::string& converter, const std::string& png);

  // Waits (five seconds at most: a safety net) until `holds` is true.
  static bool WaitUntil(const std::function<bool()>& holds);

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string ReadFile(const std::string& name) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;
  bool FileExists(const std::string& name) const;
  // Waits (ten seconds at most: a safety net, not a speed check) until the
  // file holds `bytes`; returns what it holds last.
  std::string WaitForFile(const std::string& name, const std::string& bytes) const;

  XvfbSession xvfb_;
  std::string dir_;
};

// A new name for a folder under the test temp folder, unique across runs.
std::string UniqueTempFolder(const std::string& prefix);
// The whole content of a file (empty when it cannot be read).
std::string ReadAllBytes(const std::string& path);
