// The process entry of every program on the platform: sets the platform up
// and calls the program's WinMain.
#include <string>

#include "platform/gdi/font_choice_memo.h"
#include "platform/gdi/realized_font_memo.h"
#include "platform/user/entry/session_windows.h"
#include "platform/user/program_start.h"

int main(int, char** argv) {
  ProgramStartOptions options;
  std::string module = argv && argv[0] ? argv[0] : "program";
  const auto slash = module.find_last_of('/');
  if (slash != std::string::npos) module = module.substr(slash + 1);
  options.moduleName = module;
  // Join the session of this user, so that handles are unique across
  // processes and a second start learns of the first.
  SetPreviousInstanceFinder(&SessionPreviousInstance);
  // Fontconfig's choices are remembered between runs (gdi/font_choice_memo.h).
  gdi::SetFontChoiceMemoFile(gdi::DefaultFontChoiceMemoFile());
  // So are the fonts made from them, glyph by glyph (gdi/realized_font_memo.h).
  gdi::SetRealizedFontMemoFolder(gdi::DefaultRealizedFontMemoFolder());
  return RunProgram(&WinMain, options);
}
