// The system colour table, in the Windows 3.1 default scheme, and one brush
// per colour.
#include <array>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_system_colors.h"
#include "platform/user/user.h"
#include "platform/user/wm_context.h"

namespace {

constexpr std::array<COLORREF, COLOR_COUNT> kDefaultColors = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(192, 192, 192),  // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 232),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};

// GDI resolves "colour number plus one" brushes through this table.
const bool colorSourceInstalled = (SetSystemColorSource(&GetSysColor), true);

std::array<COLORREF, COLOR_COUNT>& Colors() { return wm::Ctx().colors.colors; }

// Deletes the brush of a colour index, whose colour changed.
void DropBrush(wm::SysColorBrush& b) {
  if (b.brush) DeleteObject(b.brush);
  b = wm::SysColorBrush{};
}

}  // namespace

std::array<COLORREF, COLOR_COUNT> wm::DefaultSysColors() { return kDefaultColors; }

COLORREF GetSysColor(int index) {
  (void)colorSourceInstalled;
  return index >= 0 && index < COLOR_COUNT ? Colors()[static_cast<std::size_t>(index)] : 0;
}

void SetSysColors(int count, const int* indexes, const COLORREF* values) {
  for (int i = 0; i < count; ++i) {
    const int index = indexes[i];
    if (index < 0 || index >= COLOR_COUNT) continue;
    const std::size_t at = static_cast<std::size_t>(index);
    Colors()[at] = values[i];
    DropBrush(wm::Ctx().registry->colorBrushes[at]);
  }
  EnumWindows([](HWND h, LPARAM) -> BOOL {
    SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
    RedrawWindow(h, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    return TRUE;
  }, 0);
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= COLOR_COUNT) return 0;
  const std::size_t at = static_cast<std::size_t>(index);
  const COLORREF color = Colors()[at];
  wm::SysColorBrush& b = wm::Ctx().registry->colorBrushes[at];
  // A reset brought the default colour back since this brush was made.
  if (b.brush && b.color != color) DropBrush(b);
  if (!b.brush) b = wm::SysColorBrush{CreateSolidBrush(color), color};
  return b.brush;
}

HBRUSH ResolveClassBrush(HBRUSH classBrush) {
  if (classBrush >= 1 && classBrush <= COLOR_COUNT) return GetSysColorBrush(classBrush - 1);
  return classBrush;
}
