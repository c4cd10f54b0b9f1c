// The system colour table, in the Windows 3.1 default scheme, and one brush
// per colour.
#include <array>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_system_colors.h"
#include "platform/user/user.h"

namespace {

std::array<COLORREF, COLOR_COUNT> colors = {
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
std::array<HBRUSH, COLOR_COUNT> brushes{};

// GDI resolves "colour number plus one" brushes through this table.
const bool colorSourceInstalled = (SetSystemColorSource(&GetSysColor), true);

}  // namespace

COLORREF GetSysColor(int index) {
  (void)colorSourceInstalled;
  return index >= 0 && index < COLOR_COUNT ? colors[static_cast<std::size_t>(index)] : 0;
}

void SetSysColors(int count, const int* indexes, const COLORREF* values) {
  for (int i = 0; i < count; ++i) {
    const int index = indexes[i];
    if (index < 0 || index >= COLOR_COUNT) continue;
    colors[static_cast<std::size_t>(index)] = values[i];
    if (HBRUSH& b = brushes[static_cast<std::size_t>(index)]) {
      DeleteObject(b);
      b = 0;
    }
  }
  EnumWindows([](HWND h, LPARAM) -> BOOL {
    SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
    RedrawWindow(h, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    return TRUE;
  }, 0);
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= COLOR_COUNT) return 0;
  HBRUSH& b = brushes[static_cast<std::size_t>(index)];
  if (!b) b = CreateSolidBrush(colors[static_cast<std::size_t>(index)]);
  return b;
}

HBRUSH ResolveClassBrush(HBRUSH classBrush) {
  if (classBrush >= 1 && classBrush <= COLOR_COUNT) return GetSysColorBrush(classBrush - 1);
  return classBrush;
}
