/*
 * Decides whether the program gets the accessibility bridge, loads its library and hands it a
 * table of functions to call back through. StartAccessibilityIfWanted goes step by step: the
 * environment, the desktop's setting, the library's path, dlopen, the entry symbol, and last the
 * call into the bridge. A step that says no or fails ends the start with false, and the program
 * runs on without the bridge.
 */
#include "platform/accessibility/accessibility_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/accessibility/accessibility_bus.h"
#include "platform/accessibility/accessibility_choice.h"
#include "platform/kernel/code_page.h"
#include "platform/kernel/program_class.h"
#include "platform/kernel/program_launch.h"
#include "platform/user/far_pointer.h"
#include "platform/user/menus/menus.h"
#include "platform/user/user.h"

namespace {

std::string Utf8FromAnsiText(std::string_view text) { return Utf8FromAnsi(text); }
std::string AnsiFromUtf8Text(std::string_view text) { return AnsiFromUtf8(text); }
std::size_t CharCountOf(std::string_view text) { return CharCount(text); }
std::size_t BytesOfCharsOf(std::string_view text, std::size_t count) { return BytesOfChars(text, count); }

// Static, so that the pointer c_str() gives for the host table outlives
// StartAccessibilityIfWanted. Assigning the string again would leave that pointer stale.
std::string& ProgramName() {
  static std::string name;
  return name;
}

}  // namespace

// The size that the bridge's entry compares with its own is not set here; it stays as the struct
// initialises it.
AccessibilityHost PlatformAccessibilityHost(const char* programName) {
  AccessibilityHost host;
  host.programName = programName;
  host.getTopWindow = GetTopWindow;
  host.getWindow = GetWindow;
  host.getParent = GetParent;
  host.isWindow = IsWindow;
  host.getClassName = GetClassName;
  host.getWindowText = GetWindowText;
  host.getWindowTextLength = GetWindowTextLength;
  host.getWindowLong = GetWindowLong;
  host.getWindowRect = GetWindowRect;
  host.getClientRect = GetClientRect;
  host.clientToScreen = ClientToScreen;
  host.isWindowVisible = IsWindowVisible;
  host.isWindowEnabled = IsWindowEnabled;
  host.isIconic = IsIconic;
  host.getFocus = GetFocus;
  host.setFocus = SetFocus;
  host.getActiveWindow = GetActiveWindow;
  host.setActiveWindow = SetActiveWindow;
  host.sendMessage = SendMessage;
  host.postMessage = PostMessage;
  host.ptrToLParam = PtrToLParam;
  host.getMenu = GetMenu;
  host.getMenuItemCount = GetMenuItemCount;
  host.getMenuItemID = GetMenuItemID;
  host.getSubMenu = GetSubMenu;
  host.getMenuString = GetMenuString;
  host.getMenuState = GetMenuState;
  host.utf8FromAnsi = Utf8FromAnsiText;
  host.ansiFromUtf8 = AnsiFromUtf8Text;
  host.charCount = CharCountOf;
  host.bytesOfChars = BytesOfCharsOf;
  // The bridge's entry calls these two only after it has reached the accessibility bus; through
  // them it then hears window events and joins the program's wait.
  host.setWinEventProc = SetWinEventProc;
  host.setWaitSource = SetWaitSource;
  return host;
}

bool StartAccessibilityIfWanted() {
  std::string warning;
  const AccessibilityChoice choice =
      ChooseAccessibility(std::getenv("NO_AT_BRIDGE"), std::getenv("PLATFORM_ACCESSIBILITY"), &warning);
  if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
  if (choice == AccessibilityChoice::Off) return false;
  // The desktop is asked only when the environment leaves the choice to it. Both this refusal and
  // Off are silent, as nobody asked for the bridge.
  if (choice == AccessibilityChoice::AskDesktop && !DesktopAccessibilityEnabled()) return false;
  const std::string library = FindPlatformProgram(kAccessibilityBridgeLibrary);
  if (library.empty()) {
    std::fprintf(stderr, "accessibility: %s not found next to the program; screen readers cannot read it\n",
                 kAccessibilityBridgeLibrary);
    return false;
  }
  // Kept loaded for the rest of the run: the bridge's objects live as long
  // as the program.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  // RTLD_NOW binds the library's functions at load, so an unresolved one is reported here and not
  // in the middle of a later call.
  if (!handle) {
    std::fprintf(stderr, "accessibility: cannot load %s: %s\n", library.c_str(), dlerror());
    return false;
  }
  auto start = reinterpret_cast<PlatformAccessibilityStartFunction>(dlsym(handle, kPlatformAccessibilityStartSymbol));
  if (!start) {
    std::fprintf(stderr, "accessibility: %s has no %s\n", library.c_str(), kPlatformAccessibilityStartSymbol);
    return false;
  }
  // The application is named as the desktop knows the program's windows.
  char path[4096] = {};
  // readlink writes no terminating zero, so the string is built from the count it returns: 14 for
  // "/usr/bin/notes". A failure returns -1 and gives an empty path.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  ProgramName() = ProgramClassName(std::string(path, n > 0 ? static_cast<std::size_t>(n) : 0));
  static AccessibilityHost host;
  host = PlatformAccessibilityHost(ProgramName().c_str());
  return start(&host) != 0;
}
