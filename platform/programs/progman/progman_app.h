// progman's application object: its main window is the ProgmanWindow over
// the shell it is given.
#pragma once

#include "platform/framework/application.h"
#include "platform/programs/progman/program_shell.h"

class ProgmanApp : public TApplication {
 public:
  ProgmanApp(ProgramShell& shell, HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
  void InitMainWindow() override;

 private:
  ProgramShell& shell_;
};
