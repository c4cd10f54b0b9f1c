/*
 * Turns pointer heights into scroll positions during a thumb drag by subtracting the grab offset:
 * a thumb with its top at 16 taken at 23 keeps an offset of 7, so a pointer at 100 asks for a
 * thumb top of 93.
 */
#include "platform/programs/winhelp/thumb_drag.h"

void ThumbDrag::Start(HWND window, int y, const controls::VScrollLayout& bar) {
  active_ = true;
  grab_ = y - bar.thumb.top;
  SetCapture(window);
}

int ThumbDrag::PositionFor(int y, const controls::VScrollLayout& bar, const controls::ScrollRange& range) const {
  return controls::PositionForThumb(bar, range, y - grab_);
}

void ThumbDrag::End(HWND window) {
  if (!active_) return;
  // Cleared before the capture is released, so an End reached through that release returns at
  // once.
  active_ = false;
  if (GetCapture() == window) ReleaseCapture();
}
