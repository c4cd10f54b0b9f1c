// progman's application object: its main window is the ProgmanWindow over
// the shell it is given. Its message loop republishes the groups, a slice
// at a time whenever no message waits, until the pass is over: the shell
// answers initiates and requests from its first moment on.
#pragma once

#include "platform/framework/application.h"
#include "platform/programs/progman/program_shell.h"

class ProgmanApp : public TApplication {
 public:
  ProgmanApp(ProgramShell& shell, HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
  void InitMainWindow() override;

 protected:
  int MessageLoop() override;

 private:
  ProgramShell& shell_;
};
