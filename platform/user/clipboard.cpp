// The text clipboard, kept by the display backend (the desktop's clipboard
// under SDL, memory when headless).
#include <algorithm>
#include <cstring>

#include "platform/display/display.h"
#include "platform/user/user.h"

namespace {
// Guards the display backend's text clipboard with one flag for the whole process. Emptying and
// setting need OpenClipboard first, while reading and the format check work without it.
bool open = false;
}  // namespace

BOOL OpenClipboard(HWND) {
  // The window is ignored, so a second open fails even for the same caller until CloseClipboard.
  if (open) return FALSE;
  open = true;
  return TRUE;
}

BOOL CloseClipboard() {
  const bool was = open;
  open = false;
  return was ? TRUE : FALSE;
}

BOOL EmptyClipboard() {
  if (!open) return FALSE;
  Display().SetClipboardText("");
  return TRUE;
}

BOOL SetClipboardText(LPCSTR text) {
  if (!open || !text) return FALSE;
  Display().SetClipboardText(text);
  return TRUE;
}

int GetClipboardText(LPSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  const std::string text = Display().GetClipboardText();
  // Longer text is cut: "hello" with maxCount 4 gives "hel" and returns 3.
  const int n = std::min<int>(maxCount - 1, static_cast<int>(text.size()));
  std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  return format == CF_TEXT && !Display().GetClipboardText().empty() ? TRUE : FALSE;
}
