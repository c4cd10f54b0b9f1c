/*
 * Hands out one process-wide set of references, created with null pointers on the first call.
 */
#include "quillet/window/main_window_parts.h"

MainWindowParts& Parts() {
  static MainWindowParts parts;
  return parts;
}
