// The text clipboard, kept by the display backend (the desktop's clipboard
// under SDL, memory when headless).
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/display/display.h"
#include "platform/kernel/code_page.h"
#include "platform/user/user.h"
#include "platform/user/wm_context.h"

namespace {
bool& Open() { return wm::Ctx().clipboard.open; }
}  // namespace

BOOL OpenClipboard(HWND) {
  if (Open()) return FALSE;
  Open() = true;
  return TRUE;
}

BOOL CloseClipboard() {
  return std::exchange(Open(), false) ? TRUE : FALSE;
}

BOOL EmptyClipboard() {
  if (!Open()) return FALSE;
  Display().SetClipboardText("");
  return TRUE;
}

BOOL SetClipboardText(LPCSTR text) {
  if (!Open() || !text) return FALSE;
  Display().SetClipboardText(text);
  return TRUE;
}

int GetClipboardText(LPSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  const std::string text = Display().GetClipboardText();
  // Cut between two characters when the buffer is too small.
  const int n = static_cast<int>(
      CharBoundaryAtOrBefore(text, static_cast<std::size_t>(std::min<int>(maxCount - 1, static_cast<int>(text.size())))));
  std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  return format == CF_TEXT && !Display().GetClipboardText().empty() ? TRUE : FALSE;
}
