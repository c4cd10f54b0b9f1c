// The process's table of GDI objects and device contexts, all named by
// 16-bit handles. Not thread-safe: GDI is used from the one UI thread.
#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/kernel/types.h"

namespace gdi {

class RealizedFont;

struct Brush {
  bool null = false;
  COLORREF color = 0;
};

struct Pen {
  int style = 0;
  int width = 1;
  COLORREF color = 0;
};

// A logical font; the face and size behind it are looked up on first use.
struct Font {
  LOGFONT logfont;
  std::shared_ptr<const RealizedFont> realized;
};

struct DcState {
  Surface* surface = nullptr;
  POINT origin;
  std::vector<RECT> windowClip;  // surface coordinates, disjoint, inside the surface
  std::optional<RECT> userClip;  // logical coordinates (IntersectClipRect)
  std::vector<RECT> clip;        // what drawing may touch: both of the above
  HFONT font = 0;
  HBRUSH brush = 0;
  HPEN pen = 0;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = 0;
  UINT textAlign = 0;
  POINT position;
};

struct DeviceContext {
  DcState state;
  std::vector<DcState> saved;  // SaveDC stack
};

using GdiObject = std::variant<Brush, Pen, Font, std::unique_ptr<DeviceContext>>;

// Adds an object; returns its handle, 0 when the table is full.
HANDLE AddObject(GdiObject object);
// Removes a non-stock object; false when it does not exist or is stock.
bool RemoveObject(HANDLE handle);
bool IsStockHandle(HANDLE handle);
GdiObject* FindObject(HANDLE handle);

template <class T>
T* Find(HANDLE handle) {
  GdiObject* object = FindObject(handle);
  return object ? std::get_if<T>(object) : nullptr;
}

DeviceContext* FindDeviceContext(HDC dc);
// The current state of a device context, nullptr when dc is none.
DcState* StateOf(HDC dc);
// True when some live device context has `handle` selected.
bool IsSelectedAnywhere(HANDLE handle);

// The handle of a stock object (created on first use), 0 for a bad index.
HANDLE StockHandle(int index);

// The pixel a brush paints, or nothing for a null or unknown brush.
// Small numbers are system colours plus one (see gdi_system_colors.h).
std::optional<std::uint32_t> BrushPixel(HBRUSH brush);

// Recomputes `clip` from the window clip and the user clip.
void UpdateEffectiveClip(DcState& state);

}  // namespace gdi
