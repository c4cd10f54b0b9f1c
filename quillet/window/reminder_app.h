// ReminderApp: the reminder's application object. Of the class library's
// application it replaces four operations, in this order:
//   InitApplication  only in the first copy of the program: FirstInstance
//   InitInstance     the library's (main window made, created and shown),
//                    then the function keys "QUICK KEYS"
//   InitMainWindow   the single-instance test; a second copy broadcasts
//                    RestoreMessage and ends with exit code 0, the first
//                    builds MainWindow
//   Run              the message loop while the status is 0
#pragma once

#include "platform/platform.h"

class ReminderApp : public TApplication {
 public:
  ReminderApp(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

  void InitApplication() override;
  void InitInstance() override;
  void InitMainWindow() override;
  int Run() override;

  bool FirstInstance = false;
};
