#include "platform/user/program_start.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/program_display.h"
#include "platform/gdi/system_font_thread.h"
#include "platform/user/runtime_error_box.h"
#include "platform/user/user.h"
#include "platform/user/wm_context.h"

namespace {

constexpr HINSTANCE kThisInstance = 1;

// The System font's thread, waited for when RunProgram returns or throws
// (and by exit(), see system_font_thread.h).
struct SystemFontThread {
  SystemFontThread() { gdi::StartSystemFontThread(); }
  ~SystemFontThread() { gdi::FinishSystemFontThread(); }
  SystemFontThread(const SystemFontThread&) = delete;
  SystemFontThread& operator=(const SystemFontThread&) = delete;
};

}  // namespace

void SetPreviousInstanceFinder(PreviousInstanceFinder finder) { wm::Ctx().hooks.previousInstance = finder; }

void AddStartupStep(StartupStep step) {
  if (step) wm::Ctx().registry->startupSteps.push_back(step);
}

bool ShowCommandFromSetting(const char* value, int& showCommand, std::string& error) {
  const std::string v = value ? value : "";
  if (v.empty() || v == "normal") showCommand = SW_SHOWNORMAL;
  else if (v == "minimized") showCommand = SW_SHOWMINIMIZED;
  else if (v == "maximized") showCommand = SW_SHOWMAXIMIZED;
  else {
    error = "PLATFORM_SHOW must be normal, minimized or maximized, not \"" + v + "\"";
    return false;
  }
  return true;
}

int RunProgram(ProgramEntry entry, const ProgramStartOptions& options) {
  if (!entry) return 2;
  int show = options.showCommand;
  if (show < 0) {
    std::string error;
    if (!ShowCommandFromSetting(std::getenv("PLATFORM_SHOW"), show, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }
  if (!options.keepCurrentDisplay || !HasDisplay()) {
    // The real display unless the start option or PLATFORM_DISPLAY asks
    // for headless; no display is a clear error, never a silent run.
    const DisplayRequest request = RequestedDisplay(options.display);
    std::string error;
    auto display = OpenDisplay(request, &error);
    if (!display) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return IsDisplayBackendName(request.name) ? 1 : 2;
    }
    UseDisplay(std::move(display));
  }
  // The System font (FreeType, its file, every glyph) is made on a thread
  // while the session is joined and the window created and mapped, which
  // mostly wait for the X server; a paint that needs it first waits for it.
  // Started only now: a second thread during SDL's start would make every
  // getc of its input-method set-up take a lock (13 million instructions).
  // The thread is waited for on every way out, exit() included.
  const SystemFontThread systemFont;
  InstallRunTimeErrorBox();
  const std::vector<StartupStep> steps = wm::Ctx().registry->startupSteps;
  for (StartupStep step : steps) step();
  const PreviousInstanceFinder finder = wm::Ctx().hooks.previousInstance;
  const HINSTANCE previous = finder ? finder(options.moduleName.c_str()) : static_cast<HINSTANCE>(0);
  char noCommandLine[1] = {'\0'};
  try {
    return entry(kThisInstance, previous, noCommandLine, show);
  } catch (const DisplayStall& stall) {
    std::fprintf(stderr, "%s\n", stall.what());
    return 3;
  }
}
