// Accelerator tables: key combinations that become WM_COMMAND.
#include <map>
#include <vector>

#include "platform/user/user.h"
#include "platform/user/wm_context.h"

namespace {

// The tables belong to the window-manager context, so they go when it is replaced.
wm::AcceleratorTables& Tables() { return wm::Ctx().accelerators; }

// GetKeyState sets the top bit for a key that is down, which makes its result negative; the toggle
// bit has no effect here.
bool Down(int vk) { return GetKeyState(vk) < 0; }

// Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S. Bit 29 of
// lParam tells whether Alt was held.
bool Matches(const ACCEL& a, const MSG& msg) {
  const bool alt = (static_cast<DWORD>(msg.lParam) & (1u << 29)) != 0;
  if (a.fVirt & FVIRTKEY) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    if (a.key != msg.wParam) return false;
    return ((a.fVirt & FSHIFT) != 0) == Down(VK_SHIFT) && ((a.fVirt & FCONTROL) != 0) == Down(VK_CONTROL) &&
           ((a.fVirt & FALT) != 0) == alt;
  }
  // Character entries match the typed character.
  if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
  if (a.key != msg.wParam) return false;
  // Shift and Control go unchecked, as the typed character already reflects them.
  return ((a.fVirt & FALT) != 0) == (msg.message == WM_SYSCHAR);
}

}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return 0;
  wm::AcceleratorTables& all = Tables();
  // Handles count up and are not reused after a table is destroyed.
  if (all.nextHandle == 0xFFFF) return 0;
  const HACCEL h = all.nextHandle++;
  all.tables[h] = std::vector<ACCEL>(entries, entries + count);
  return h;
}

BOOL DestroyAcceleratorTable(HACCEL table) { return Tables().tables.erase(table) ? TRUE : FALSE; }

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg) {
  if (!msg || !hwnd || !IsWindow(hwnd)) return 0;
  const auto& tables = Tables().tables;
  auto it = tables.find(table);
  if (it == tables.end()) return 0;
  for (const ACCEL& a : it->second) {
    if (!Matches(a, *msg)) continue;
    // The 1 in the high word marks an accelerator. Returning at once matters, as the handler may
    // destroy this very table.
    SendMessage(hwnd, WM_COMMAND, a.cmd, MAKELPARAM(0, 1));
    return 1;
  }
  return 0;
}
