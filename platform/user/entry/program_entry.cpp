#include "platform/user/entry/program_entry.h"

#include "platform/accessibility/accessibility_loader.h"
#include "platform/gdi/font_choice_memo.h"
#include "platform/gdi/realized_font_memo.h"
#include "platform/user/entry/session_windows.h"

int RunPlatformProgram(const std::string& moduleName, ProgramEntry entry) {
  ProgramStartOptions options;
  options.moduleName = moduleName;
  // Join the session of this user, so that handles are unique across
  // processes and a second start learns of the first.
  SetPreviousInstanceFinder(&SessionPreviousInstance);
  // Fontconfig's choices are remembered between runs (gdi/font_choice_memo.h).
  gdi::SetFontChoiceMemoFile(gdi::DefaultFontChoiceMemoFile());
  // So are the fonts made from them, glyph by glyph (gdi/realized_font_memo.h).
  gdi::SetRealizedFontMemoFolder(gdi::DefaultRealizedFontMemoFolder());
  // A screen reader can read and drive the program when the desktop or a
  // setting asks (platform/accessibility); otherwise nothing of it loads.
  AddStartupStep([] { StartAccessibilityIfWanted(); });
  return RunProgram(entry, options);
}
