// The installer's application object, named "Quillet Installation": makes
// the installer window and gives it the dialog keyboard (Tab, Shift+Tab,
// Enter for the focused or default button) while it is the active window.
#pragma once

#include "platform/framework/application.h"

class InstallApp : public TApplication {
 public:
  InstallApp(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

  void InitMainWindow() override;
  bool ProcessAppMsg(MSG& msg) override;
};
