// Dragging the topic's scroll-bar thumb with the mouse: where in the thumb
// it was taken, so that the thumb stays under the pointer as it moves. The
// window that starts a drag has the mouse captured until the drag ends.
#pragma once

#include "platform/user/controls/scroll_bar.h"
#include "platform/user/user.h"

class ThumbDrag {
 public:
  // The thumb of `bar` was taken at `y` (the window's client coordinates).
  void Start(HWND window, int y, const controls::VScrollLayout& bar);
  bool Active() const { return active_; }
  // The scroll position that puts the thumb where the pointer at `y` holds it.
  int PositionFor(int y, const controls::VScrollLayout& bar, const controls::ScrollRange& range) const;
  // The button came up, or the mouse was taken away; nothing when no drag is on.
  void End(HWND window);

 private:
  bool active_ = false;
  int grab_ = 0;  // from the thumb's top to where it was taken
};
