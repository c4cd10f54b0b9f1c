/*
 * Keeps brushes, pens, fonts and device contexts in one map from handle to object. Created objects
 * take handles from 0x0100 up, while stock objects sit lower and enter the map when their handle
 * is first asked for. Typed lookups go through FindObject, and the pointers they give stay valid
 * until that object is removed, because map nodes do not move. Clipping state is derived here too,
 * from the window clip, the user clip and the origin.
 */
#include "platform/gdi/gdi_objects.h"

#include <cstring>
#include <map>

#include "platform/gdi/clip_rects.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/gdi_system_colors.h"
#include "platform/gdi/rect_math.h"
#include "platform/gdi/stock_fonts.h"

namespace gdi {
namespace {

// Index 0 maps to 0x0080 and index 16 to 0x0090, so stock handles stay clear of both the small
// system colour numbers and the created handles.
constexpr HANDLE kStockBase = 0x0080;
constexpr int kStockCount = SYSTEM_FIXED_FONT + 1;
constexpr HANDLE kFirstHandle = 0x0100;

struct Table {
  std::map<HANDLE, GdiObject> objects;
  HANDLE next = kFirstHandle;
};

Table& TheTable() {
  static Table table;
  return table;
}

SystemColorSource& SystemColors() {
  static SystemColorSource source = nullptr;
  return source;
}

// The stock object for `index`, or nothing for an index that names none.
std::optional<GdiObject> MakeStock(int index) {
  switch (index) {
    case WHITE_BRUSH: return Brush{false, RGB(255, 255, 255)};
    case LTGRAY_BRUSH: return Brush{false, RGB(192, 192, 192)};
    case GRAY_BRUSH: return Brush{false, RGB(128, 128, 128)};
    case DKGRAY_BRUSH: return Brush{false, RGB(64, 64, 64)};
    case BLACK_BRUSH: return Brush{false, RGB(0, 0, 0)};
    case NULL_BRUSH: return Brush{true, 0};
    case WHITE_PEN: return Pen{PS_SOLID, 1, RGB(255, 255, 255)};
    case BLACK_PEN: return Pen{PS_SOLID, 1, RGB(0, 0, 0)};
    case NULL_PEN: return Pen{PS_NULL, 1, 0};
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return Font{FixedStockLogFont(), nullptr};
    case ANSI_VAR_FONT: return Font{VariableStockLogFont(), nullptr};
    case SYSTEM_FONT: return Font{SystemLogFont(), nullptr};
    default: return std::nullopt;
  }
}

}  // namespace

HANDLE AddObject(GdiObject object) {
  Table& table = TheTable();
  // Walk forward from the last handle given out, so a freed handle is not
  // handed out again at once (a stale handle then fails instead of silently
  // naming a new object).
  for (unsigned tries = 0; tries < 0x10000u - kFirstHandle; ++tries) {
    // The counter wraps from 0xFFFF to 0x0100, skipping the stock range, and the loop tries each
    // possible handle once before giving up.
    const HANDLE candidate = table.next;
    table.next = table.next == 0xFFFF ? kFirstHandle : static_cast<HANDLE>(table.next + 1);
    if (!table.objects.contains(candidate)) {
      table.objects.emplace(candidate, std::move(object));
      return candidate;
    }
  }
  return 0;
}

bool IsStockHandle(HANDLE handle) {
  return handle >= kStockBase && handle < kStockBase + kStockCount;
}

bool RemoveObject(HANDLE handle) {
  if (IsStockHandle(handle)) return false;
  return TheTable().objects.erase(handle) > 0;
}

GdiObject* FindObject(HANDLE handle) {
  auto& objects = TheTable().objects;
  auto it = objects.find(handle);
  if (it != objects.end()) return &it->second;
  // StockHandle adds the object to the same map, so the second find succeeds. An unused index such
  // as 9 (handle 0x0089) makes it return 0, and the lookup fails.
  if (IsStockHandle(handle) && StockHandle(handle - kStockBase) == handle) {
    return &objects.find(handle)->second;
  }
  return nullptr;
}

DeviceContext* FindDeviceContext(HDC dc) {
  auto* owner = Find<std::unique_ptr<DeviceContext>>(dc);
  return owner ? owner->get() : nullptr;
}

DcState* StateOf(HDC dc) {
  DeviceContext* context = FindDeviceContext(dc);
  return context ? &context->state : nullptr;
}

bool IsSelectedAnywhere(HANDLE handle) {
  for (auto& [h, object] : TheTable().objects) {
    auto* dc = std::get_if<std::unique_ptr<DeviceContext>>(&object);
    if (!dc) continue;
    auto uses = [handle](const DcState& s) {
      return s.font == handle || s.brush == handle || s.pen == handle;
    };
    if (uses((*dc)->state)) return true;
    // Saved states count as well, since restoring one would bring its handles back into use.
    for (const DcState& saved : (*dc)->saved) {
      if (uses(saved)) return true;
    }
  }
  return false;
}

HANDLE StockHandle(int index) {
  if (index < 0 || index >= kStockCount) return 0;
  const HANDLE handle = static_cast<HANDLE>(kStockBase + index);
  auto& objects = TheTable().objects;
  if (objects.contains(handle)) return handle;
  std::optional<GdiObject> stock = MakeStock(index);
  if (!stock) return 0;
  objects.emplace(handle, std::move(*stock));
  return handle;
}

std::optional<std::uint32_t> BrushPixel(HBRUSH brush) {
  // Brush 6 asks the source for colour index 5; with no source installed there is no pixel.
  if (brush > 0 && brush < kSystemColorBrushLimit) {
    if (!SystemColors()) return std::nullopt;
    return PixelFromColor(SystemColors()(brush - 1));
  }
  const Brush* b = Find<Brush>(brush);
  if (!b || b->null) return std::nullopt;
  return PixelFromColor(b->color);
}

void UpdateEffectiveClip(DcState& state) {
  if (!state.userClip) {
    state.clip = state.windowClip;
    return;
  }
  // The user clip is logical, so it is shifted first: with origin (100, 50), the rectangle 0, 0,
  // 20, 10 becomes 100, 50, 120, 60.
  state.clip = ClipTo(state.windowClip, Offset(*state.userClip, state.origin.x, state.origin.y));
}

}  // namespace gdi

void SetSystemColorSource(SystemColorSource source) { gdi::SystemColors() = source; }
