// progman: the session's shell. It keeps program groups (see
// program_shell.h), shows them in its window, answers DDE for "progman",
// and registers as the session's shell, so that a program that looks for
// the shell finds it; while another shell runs, a second one ends at once.
// It registers as soon as its window can answer an initiate: the groups
// are republished to the desktop's menus afterwards, from its message loop
// (progman_app.h), so that a client that started it waits only for the
// groups file to be read and the window to be made.
#include <cstdio>
#include <string>

#include "platform/programs/progman/progman_app.h"
#include "platform/session/session.h"
#include "platform/session/session_shell.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  if (SessionHasShell()) {
    std::fprintf(stderr, "progman: the session already has a shell\n");
    return 0;
  }
  ProgramShell shell(ShellFoldersFromEnvironment());
  std::string error;
  if (!shell.Load(&error)) std::fprintf(stderr, "progman: %s\n", error.c_str());

  ProgmanApp app(shell, instance, previous, commandLine, show);
  app.Initialize();
  if (app.Status == 0 && !RegisterSessionShell()) {
    if (SessionDirectory().empty()) {
      std::fprintf(stderr, "progman: no session (%s); no program can reach this shell\n", SessionError().c_str());
    } else {
      std::fprintf(stderr, "progman: another shell registered first\n");
      return 0;
    }
  }
  return app.Run();
}
