/*
 * Builds the logical fonts for the stock font objects: each public function hands its face, cell
 * size, weight and pitch to one shared helper, which returns a filled LOGFONT by value.
 */
#include "platform/gdi/stock_fonts.h"

#include <cstring>

#include "platform/gdi/gdi_constants.h"

namespace gdi {
namespace {

LOGFONT Make(const char* face, int height, int width, int weight, BYTE pitchAndFamily) {
  LOGFONT lf;
  lf.lfHeight = static_cast<std::int16_t>(height);
  lf.lfWidth = static_cast<std::int16_t>(width);
  lf.lfWeight = static_cast<std::int16_t>(weight);
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

}  // namespace

LOGFONT SystemLogFont() { return Make("System", 16, 7, FW_BOLD, VARIABLE_PITCH | FF_SWISS); }
LOGFONT FixedStockLogFont() { return Make("Fixed", 10, 6, FW_NORMAL, FIXED_PITCH | FF_MODERN); }
LOGFONT VariableStockLogFont() {
  // A width of 0 leaves the average character width to the font mapper.
  return Make("Helv", 13, 0, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
}

}  // namespace gdi
