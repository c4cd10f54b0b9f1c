// The logical fonts behind the stock font objects and the default font of
// every device context.
#pragma once

#include "platform/kernel/types.h"

namespace gdi {

// "System": bold proportional sans, 16-pixel cell, average width 7.
LOGFONT SystemLogFont();
// The fixed-pitch stock fonts: a 6 x 10 cell.
LOGFONT FixedStockLogFont();
// ANSI_VAR_FONT: a regular proportional sans, 13-pixel cell.
LOGFONT VariableStockLogFont();

}  // namespace gdi
