// WinHelp through the installed help viewer, or a clear "no viewer" report.
#include <cstdio>

#include "platform/user/user.h"
#include "platform/user/win_help_hook.h"

namespace {

WinHelpImplementation implementation = nullptr;

}  // namespace

WinHelpImplementation SetWinHelpImplementation(WinHelpImplementation impl) {
  WinHelpImplementation old = implementation;
  implementation = impl;
  return old;
}

BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data) {
  if (implementation) return implementation(window, helpFile, command, data);
  std::fprintf(stderr, "WinHelp: no help viewer is installed (asked for %s, command %u)\n",
               helpFile ? helpFile : "(no file)", static_cast<unsigned>(command));
  return FALSE;
}
