// The bridge library's one entry: makes the bridge on the program's
// window tree, tells ATK where the tree's root is, publishes it on the
// accessibility bus with the AT-SPI bridge, and joins the program's wait
// and window events. Called once, on the window thread, by the loader
// (accessibility_loader.cpp).
#include <cstdio>

#include "platform/accessibility/atk_headers.h"

#include <atk-bridge.h>

#include "platform/accessibility/accessibility_host.h"
#include "platform/accessibility/bridge.h"
#include "platform/accessibility/glib_wait.h"

namespace {

a11y::Bridge* bridge = nullptr;
a11y::GlibWait* glibWait = nullptr;
AccessibilityHost host;

AtkObject* Root() { return bridge ? bridge->Root() : nullptr; }
const gchar* ToolkitName() { return "platform"; }
const gchar* ToolkitVersion() { return "2.0"; }

void OnWinEvent(DWORD event, HWND hwnd, LONG child) {
  if (bridge) bridge->OnWinEvent(event, hwnd, child);
}

int PrepareWait(int* timeoutMs) {
  // What the windows did since the last wait is told first, so that a
  // client hears it before the program sleeps.
  if (bridge) bridge->Flush();
  return glibWait ? glibWait->Prepare(timeoutMs) : -1;
}

void DispatchWait() {
  if (glibWait) glibWait->Dispatch();
}

const WaitSource waitSource{PrepareWait, DispatchWait};

}  // namespace

extern "C" __attribute__((visibility("default"))) int PlatformAccessibilityStart(const AccessibilityHost* given) {
  if (bridge) return 1;
  if (!given || given->size != sizeof(AccessibilityHost)) {
    std::fprintf(stderr, "accessibility: the bridge does not fit this program (another build); not started\n");
    return 0;
  }
  host = *given;
  AtkUtilClass* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = Root;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
  bridge = new a11y::Bridge(host);
  glibWait = new a11y::GlibWait;
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
    std::fprintf(stderr, "accessibility: no accessibility bus; screen readers cannot read this program\n");
    delete glibWait;
    glibWait = nullptr;
    delete bridge;
    bridge = nullptr;
    return 0;
  }
  host.setWinEventProc(OnWinEvent);
  host.setWaitSource(&waitSource);
  return 1;
}
