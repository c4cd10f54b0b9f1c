// Scenario tests of the reminder: the real start-up (QuilletMain through
// RunProgram) on the headless display, in a temporary current folder, at a
// virtual date and time (Friday 24 December 1993, 9:05:03 unless a test
// says otherwise). Steps run one at a time whenever every loop of the
// program would wait, so a step can open a dialog and the next one answer
// it. Message boxes and WinHelp calls are recorded (and boxes answered
// with OK) unless a test asks for the real message box.
#pragma once

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillet/window/calendar_pane.h"
#include "quillet/window/clock_pane.h"
#include "quillet/window/item_list_box.h"
#include "quillet/window/main_window_parts.h"
#include "quillet/window/quillet_start.h"
#include "quillet/window/reminder_app.h"
#include "quillet/window/reminder_state.h"
#include "platform/platform.h"
#include "platform/user/message_box_hook.h"
#include "platform/user/program_start.h"
#include "platform/user/resources/icons.h"
#include "platform/testing/scratch_folder.h"
#include "platform/testing/testing.h"
#include "platform/user/win_help_hook.h"

namespace reminder_test {

struct ShownBox {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
  friend bool operator==(const ShownBox&, const ShownBox&) = default;
};

struct HelpCall {
  HWND window;
  std::string file;
  UINT command;
  DWORD data;
  friend bool operator==(const HelpCall&, const HelpCall&) = default;
};

inline std::vector<ShownBox> boxes;
inline std::vector<HelpCall> helpCalls;

inline int RecordBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  boxes.push_back(ShownBox{owner, text ? text : "", caption ? caption : "", type});
  return IDOK;
}

inline BOOL RecordHelp(HWND window, LPCSTR file, UINT command, DWORD data) {
  helpCalls.push_back(HelpCall{window, file ? file : "", command, data});
  return TRUE;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Lines joined with CR LF, each line ended by it: the data file's form.
inline std::string DataFile(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

inline std::string WindowText(HWND hwnd) {
  char buffer[256] = {};
  GetWindowText(hwnd, buffer, sizeof buffer);
  return buffer;
}

inline std::vector<std::string> Rows(const TListBox* list) {
  std::vector<std::string> rows;
  if (!list || !list->HWindow) return rows;
  for (int i = 0; i < list->GetCount(); ++i) rows.push_back(list->GetString(i));
  return rows;
}

inline HWND MainHwnd() { return Application && Application->MainWindow ? Application->MainWindow->HWindow : 0; }

// The top-level window above the main window (a dialog or a message box),
// or 0.
inline HWND ModalWindow() {
  for (const WindowInfo& w : WindowTree())
    if (w.depth == 0 && w.hwnd != MainHwnd() && IsWindowVisible(w.hwnd)) return w.hwnd;
  return 0;
}

// The colours drawn in a rectangle of a window's client area, other than
// `background`.
inline std::set<COLORREF> InkIn(HWND hwnd, RECT r, COLORREF background = RGB(255, 255, 255)) {
  FlushDisplay();
  std::set<COLORREF> ink;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = ClientPixel(hwnd, x, y);
      if (c != background && c != 0xFFFFFFFF) ink.insert(c);
    }
  return ink;
}

class ReminderTest : public ::testing::Test {
 public:
  ReminderTest& Step(std::function<void()> step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  // The last step of a script: the exit command.
  ReminderTest& Exit() {
    return Step([] { PostMessage(MainHwnd(), WM_COMMAND, CM_EXIT, 0); });
  }

 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_.emplace(std::string("quillet-test-") + info->test_suite_name() + "." + info->name());
    display = &ResetToHeadless();
    SetVirtualClock(DosDate{1993, 12, 24, 0}, DosTime{9, 5, 3, 0});
    boxes.clear();
    helpCalls.clear();
    realBox_ = SetMessageBoxImplementation(&RecordBox);
    SetWinHelpImplementation(&RecordHelp);
    SetPreviousInstanceFinder(nullptr);
  }

  void TearDown() override {
    display->SetIdleHook(nullptr);
    SetMessageBoxImplementation(realBox_);
    SetWinHelpImplementation(nullptr);
    ResetToHeadless();
    UseRealClock();
    folder_.reset();
  }

  // The dialog manager's own message box instead of the recording one.
  void UseRealMessageBoxes() { SetMessageBoxImplementation(realBox_); }

  void WriteDataFile(const std::vector<std::string>& lines) { WriteBytes(Folder() / "todo.db", DataFile(lines)); }
  std::string DataBytes() const { return ReadBytes(Folder() / "todo.db"); }
  std::string BackupBytes() const { return ReadBytes(Folder() / "todo.bk"); }
  bool HasDataFile() const { return std::filesystem::exists(Folder() / "todo.db"); }
  bool HasBackup() const { return std::filesystem::exists(Folder() / "todo.bk"); }
  // The current folder while the test runs.
  const std::filesystem::path& Folder() const { return folder_->Path(); }

  // Runs the program until it ends; returns its exit code. A script that
  // runs out of steps with the program still running fails the test and
  // ends the program.
  int Run(int show = SW_SHOWNORMAL) {
    display->SetIdleHook([this] {
      if (steps_.empty()) {
        ADD_FAILURE() << "the script ended while the program still runs";
        PostQuitMessage(0);
        return true;
      }
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step();
      return true;
    });
    ProgramStartOptions options;
    options.moduleName = "quillet.exe";
    options.keepCurrentDisplay = true;
    options.showCommand = show;
    const int code = RunProgram(&QuilletMain, options);
    display->SetIdleHook(nullptr);
    return code;
  }

  HeadlessDisplay* display = nullptr;

 private:
  std::optional<ScratchFolder> folder_;
  std::deque<std::function<void()>> steps_;
  MessageBoxImplementation realBox_ = nullptr;
};

// Keys to the window that has the keyboard (through the display).
inline void Key(UINT vk) { PressKey(vk); }
inline void Type(const std::string& text) { TypeText(text); }
inline void KeyWith(UINT modifier, UINT key) {
  const HWND top = GetActiveWindow();
  Headless()->KeyDown(top, modifier);
  Headless()->KeyDown(top, key);
  Headless()->KeyUp(top, key);
  Headless()->KeyUp(top, modifier);
}

// The run state of the reminder that is running (through its application
// object); only while a script step runs.
inline ReminderState& Reminder() {
  auto* reminder = dynamic_cast<ReminderApp*>(Application);
  if (!reminder) throw std::logic_error("no reminder is running");
  return reminder->State();
}

inline MainWindowParts& P() { return Reminder().Parts; }
inline std::string SelectedDayTitle() { return WindowText(P().SelectedDayPane->HWindow); }

}  // namespace reminder_test
