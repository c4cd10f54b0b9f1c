// ReminderApp: the reminder's application object. Of the class library's
// application it replaces four operations, in this order:
//   InitApplication  only in the first copy of the program: FirstInstance
//   InitInstance     the library's (main window made, created and shown),
//                    then the function keys "QUICK KEYS"
//   InitMainWindow   the single-instance test; a second copy broadcasts
//                    RestoreMessage and ends with exit code 0, the first
//                    builds MainWindow
//   Run              the message loop while the status is 0
// It owns the run state (ReminderState) for its whole life: made empty with
// the object, handed to the main window, released after the main window.
#pragma once

#include <memory>

#include "platform/platform.h"

struct ReminderState;

class ReminderApp : public TApplication {
 public:
  ReminderApp(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
  ~ReminderApp() override;

  void InitApplication() override;
  void InitInstance() override;
  void InitMainWindow() override;
  int Run() override;

  ReminderState& State() { return *state_; }

  bool FirstInstance = false;

 private:
  std::unique_ptr<ReminderState> state_;
};
