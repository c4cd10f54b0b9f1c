// Dialog-style keyboard handling: Tab and Shift+Tab through the WS_TABSTOP
// controls (those inside a child that is no tab stop itself among them),
// arrows within a group, Enter for the focused push button or the default
// one, Escape for Cancel, a letter for a button's "&" mnemonic (a letter
// key, or a typed character of several bytes once it is whole).
#include <string>

#include "platform/kernel/code_page.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/mnemonic_key.h"
#include "platform/user/typed_character.h"
#include "platform/user/window_state.h"

using namespace dialogs;

namespace {

LRESULT CodeOf(HWND control, MSG* msg) {
  return control ? SendMessage(control, WM_GETDLGCODE, 0, PtrToLParam(msg)) : 0;
}
bool IsPushButton(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

void Press(HWND dialog, HWND button, WORD id) {
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(button, BN_CLICKED));
}

// Enter: the focused push button, else the dialog's default button (its
// DM_GETDEFID answer, or in an ordinary window its one BS_DEFPUSHBUTTON
// child), else IDOK. An ordinary window whose buttons all carry the
// default look has no one default button: Enter there gives IDOK.
WORD DefaultId(HWND dialog, HWND focus) {
  if (focus && IsChild(dialog, focus) && IsPushButton(CodeOf(focus, nullptr))) return GetDlgCtrlID(focus);
  if (FindDialog(dialog)) {
    const DWORD answer = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
    if (HIWORD(answer) == DC_HASDEFID) return LOWORD(answer);
  }
  HWND only = 0;
  int defaults = 0;
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h) && (CodeOf(h, nullptr) & DLGC_DEFPUSHBUTTON)) {
      only = h;
      ++defaults;
    }
  return defaults == 1 ? GetDlgCtrlID(only) : IDOK;
}

// The visible, enabled push button whose text marks `key` with "&".
HWND ButtonWithMnemonic(HWND dialog, MnemonicKey key) {
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (!IsWindowVisible(h) || !IsWindowEnabled(h) || !IsPushButton(CodeOf(h, nullptr))) continue;
    std::string text(static_cast<std::size_t>(GetWindowTextLength(h)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(h, text.data(), static_cast<int>(text.size()))));
    if (HasMnemonic(text, key)) return h;
  }
  return 0;
}

void PressMnemonic(HWND dialog, HWND button) {
  FocusControl(dialog, button, false);
  Press(dialog, button, GetDlgCtrlID(button));
}

// The bytes of a character typed into a dialog's control that takes no
// characters, while they arrive.
struct DialogTyping {
  TypedCharacter typing;
};

// A character of several bytes typed where no control takes characters
// chooses the button it marks once it is whole; its bytes before the last
// go on to the control as before.
bool HandleTypedMnemonic(HWND dialog, MSG* msg) {
  if (msg->message != WM_CHAR || (CodeOf(msg->hwnd, msg) & DLGC_WANTCHARS) || GetKeyState(VK_CONTROL) < 0)
    return false;
  const std::string typed = WindowState<DialogTyping>(dialog).typing.Add(static_cast<BYTE>(msg->wParam));
  if (typed.size() < 2 || NextCharBoundary(typed, 0) != typed.size()) return false;
  const HWND button = ButtonWithMnemonic(dialog, KeyOfTyped(typed));
  if (!button) return false;
  PressMnemonic(dialog, button);
  return true;
}

bool HandleKey(HWND dialog, MSG* msg) {
  const HWND focus = GetFocus();
  const LRESULT code = CodeOf(msg->hwnd, msg);
  if (code & DLGC_WANTALLKEYS) return false;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (msg->wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      if (const HWND next = GetNextDlgTabItem(dialog, focus, shift ? TRUE : FALSE)) FocusControl(dialog, next, true);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if ((code & DLGC_WANTARROWS) || !focus || !IsChild(dialog, focus)) return false;
      const bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
      const HWND next = GetNextDlgGroupItem(dialog, focus, back ? TRUE : FALSE);
      if (next && next != focus) FocusControl(dialog, next, true);
      return true;
    }
    case VK_RETURN: {
      const WORD id = DefaultId(dialog, focus);
      Press(dialog, GetDlgItem(dialog, id), id);
      return true;
    }
    case VK_ESCAPE: Press(dialog, GetDlgItem(dialog, IDCANCEL), IDCANCEL); return true;
    default: break;
  }
  const UINT key = msg->wParam;
  const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  if (letter && !(code & DLGC_WANTCHARS) && GetKeyState(VK_CONTROL) >= 0) {
    const char typed = static_cast<char>(key);
    if (const HWND button = ButtonWithMnemonic(dialog, KeyOfTyped(std::string_view(&typed, 1)))) {
      PressMnemonic(dialog, button);
      return true;
    }
  }
  return false;
}

}  // namespace

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!msg || !dialog || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  const HWND focusBefore = GetFocus();
  if (msg->message == WM_KEYDOWN && HandleKey(dialog, msg)) return TRUE;
  if (HandleTypedMnemonic(dialog, msg)) return TRUE;
  TranslateMessage(msg);
  DispatchMessage(msg);
  // A click may have moved the focus to another button.
  if (IsWindow(dialog) && GetFocus() != focusBefore && IsChild(dialog, GetFocus())) {
    if (DialogRecord* r = FindDialog(dialog)) r->focus = GetFocus();
    UpdateDefaultLook(dialog, GetFocus());
  }
  return TRUE;
}
