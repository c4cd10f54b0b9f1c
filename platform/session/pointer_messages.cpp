#include "platform/session/pointer_messages.h"

namespace session {

namespace {

struct PointerMessage {
  UINT message;
  LParamKind kind;
};

// The platform's messages below WM_USER whose lParam is a pointer. Numbers
// from WM_USER on belong to each window class (controls, programs) and are
// not known here: the receiver never resolves their lParam as a pointer.
constexpr PointerMessage kPointerMessages[] = {
    {0x0001, LParamKind::Pointer},  // WM_CREATE: CREATESTRUCT
    {0x000C, LParamKind::TextIn},   // WM_SETTEXT
    {0x000D, LParamKind::TextOut},  // WM_GETTEXT
    {0x0024, LParamKind::Pointer},  // WM_GETMINMAXINFO
    {0x002B, LParamKind::Pointer},  // WM_DRAWITEM
    {0x002C, LParamKind::Pointer},  // WM_MEASUREITEM
    {0x002D, LParamKind::Pointer},  // WM_DELETEITEM
    {0x0039, LParamKind::Pointer},  // WM_COMPAREITEM
    {0x0046, LParamKind::Pointer},  // WM_WINDOWPOSCHANGING
    {0x0047, LParamKind::Pointer},  // WM_WINDOWPOSCHANGED
    {0x0081, LParamKind::Pointer},  // WM_NCCREATE
    {0x0083, LParamKind::Pointer},  // WM_NCCALCSIZE
    {0x0087, LParamKind::Pointer},  // WM_GETDLGCODE: MSG
    {0x0113, LParamKind::Pointer},  // WM_TIMER: the timer procedure
    {0x0220, LParamKind::Pointer},  // WM_MDICREATE
};

}  // namespace

LParamKind LParamKindOf(UINT message) {
  for (const PointerMessage& m : kPointerMessages) {
    if (m.message == message) return m.kind;
  }
  return LParamKind::Number;
}

}  // namespace session
