// Prints "on" or "off": what the desktop's accessibility switch says to a
// program started in this environment (accessibility_bus.h). For
// desktop_switch_test.sh.
#include <cstdio>

#include "platform/accessibility/accessibility_bus.h"

int main() {
  std::puts(DesktopAccessibilityEnabled() ? "on" : "off");
  return 0;
}
