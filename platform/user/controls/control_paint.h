// The period's 3D look, shared by buttons, scroll bars and message boxes:
// grey faces, white highlight on the top and left, grey shadow on the
// bottom and right, black outlines.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace controls {

void FillColor(HDC dc, const RECT& rect, int sysColor);
// A one-pixel frame of a system colour.
void FrameColor(HDC dc, const RECT& rect, int sysColor);

// Face, highlight and shadow inside `rect` (no outline). Pressed: a flat
// face with a one-pixel shadow at the top and left.
void DrawRaisedFace(HDC dc, const RECT& rect, bool pressed);

struct PushButtonLook {
  const char* text = "";
  HFONT font = 0;
  bool pressed = false;
  bool isDefault = false;  // a second black outline
  bool focused = false;    // dotted rectangle round the text
  bool enabled = true;
};
// A whole push button filling `rect`: black outline with the corners left
// out, raised face and centred text.
void DrawPushButton(HDC dc, const RECT& rect, const PushButtonLook& look);

enum class Arrow { Up, Down, Left, Right };
// A solid black triangle centred in `rect`.
void DrawArrow(HDC dc, const RECT& rect, Arrow direction, bool enabled);

}  // namespace controls
