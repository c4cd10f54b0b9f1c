// The dialog class: the record of each dialog, its default handling of
// messages (DefDlgProc), the focus and the default button's look.
#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/window_state.h"

namespace dialogs {
namespace {

// A null control gives code 0, so callers can test its bits without checking the handle first.
LRESULT DialogCode(HWND control) { return control ? SendMessage(control, WM_GETDLGCODE, 0, 0) : 0; }
bool IsPushButton(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// The control's own dialog code decides: anything that reports neither push button bit is left
// alone, and a button already in the wanted state gets no BM_SETSTYLE, which spares it a redraw.
void SetButtonDefault(HWND button, bool isDefault) {
  const LRESULT code = DialogCode(button);
  if (!IsPushButton(code)) return;
  if (((code & DLGC_DEFPUSHBUTTON) != 0) == isDefault) return;
  SendMessage(button, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// The remembered control may be gone or no longer inside the dialog, so it counts only while
// IsChild holds; otherwise the first tab stop is taken.
void RestoreFocus(HWND hwnd) {
  DialogRecord* r = FindDialog(hwnd);
  if (!r) return;
  HWND target = r->focus;
  if (!target || !IsChild(hwnd, target)) target = GetNextDlgTabItem(hwnd, 0, FALSE);
  const bool select = r->selectOnFocus;
  // A one-shot flag, cleared before the focus moves so that a nested call during SetFocus does not
  // select the text again.
  r->selectOnFocus = false;
  if (target) FocusControl(hwnd, target, select);
}

}  // namespace

DialogRecord* FindDialog(HWND hwnd) { return FindWindowState<DialogRecord>(hwnd); }

DialogRecord& AddDialog(HWND hwnd) { return ResetWindowState<DialogRecord>(hwnd); }

void RemoveDialog(HWND hwnd) {
  const DialogRecord* r = FindDialog(hwnd);
  if (!r) return;
  // The font goes before the record that holds its handle, and only if the dialog owns it.
  if (r->ownsFont && r->font) DeleteObject(r->font);
  DropWindowState<DialogRecord>(hwnd);
}

// A focused push button borrows the default look without changing defaultId. With OK as default
// and the focus on Cancel, Cancel has the look; once the focus is in an edit, OK has it back.
void UpdateDefaultLook(HWND dialog, HWND focus) {
  DialogRecord* r = FindDialog(dialog);
  if (!r) return;
  const bool focusIsButton = focus && IsChild(dialog, focus) && IsPushButton(DialogCode(focus));
  const HWND chosen = focusIsButton ? focus : GetDlgItem(dialog, r->defaultId);
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) SetButtonDefault(h, h == chosen);
}

void FocusControl(HWND dialog, HWND control, bool selectAll) {
  if (!control) return;
  if (DialogRecord* r = FindDialog(dialog)) r->focus = control;
  SetFocus(control);
  if (selectAll && (DialogCode(control) & DLGC_HASSETSEL)) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  // Asks for the actual focus, since a handler run by SetFocus may have moved it on.
  UpdateDefaultLook(dialog, GetFocus());
}

void RegisterDialogClass() {
  WNDCLASS wc;
  wc.style = CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = DefDlgProc;
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kDialogClassName;
  RegisterClass(&wc);
}

}  // namespace dialogs

using namespace dialogs;

// The dialog's procedure goes first, and a nonzero answer is itself the message's result.
// WM_NCDESTROY is kept from it.
LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (DialogRecord* r = FindDialog(hwnd); r && r->proc && message != WM_NCDESTROY) {
    const BOOL handled = r->proc(hwnd, message, wParam, lParam);
    if (handled) return handled;
  }
  // Looked up again because the procedure may have destroyed the dialog, and its record with it.
  DialogRecord* r = FindDialog(hwnd);
  switch (message) {
    case WM_ERASEBKGND: {
      const HDC dc = static_cast<HDC>(wParam);
      LRESULT brush = SendMessage(hwnd, WM_CTLCOLOR, dc, MAKELPARAM(hwnd, CTLCOLOR_DLG));
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(dc, &client, brush ? static_cast<HBRUSH>(brush) : GetSysColorBrush(COLOR_WINDOW));
      return 1;
    }
    case WM_CLOSE:
      // Closing (system menu, Alt+F4, the window manager) is Cancel.
      PostMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(hwnd, IDCANCEL), 0));
      // The window stays open here; ending the dialog is up to whoever handles the posted
      // IDCANCEL.
      return 0;
    case WM_COMMAND:
      // A dialog without a procedure of its own ends on OK and Cancel.
      if (r && !r->proc && (wParam == IDOK || wParam == IDCANCEL)) EndDialog(hwnd, wParam);
      return 0;
    case WM_ACTIVATE:
      if (!r) return DefWindowProc(hwnd, message, wParam, lParam);
      if (wParam == WA_INACTIVE) {
        const HWND f = GetFocus();
        if (f && IsChild(hwnd, f)) r->focus = f;
      } else if (HIWORD(static_cast<DWORD>(lParam)) == 0) {
        RestoreFocus(hwnd);
      }
      return 0;
    case WM_SETFOCUS: RestoreFocus(hwnd); return 0;
    case DM_GETDEFID: return r ? MAKELONG(r->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (r) {
        r->defaultId = wParam;
        UpdateDefaultLook(hwnd, GetFocus());
      }
      return TRUE;
    case WM_NEXTDLGCTL: {
      HWND target = 0;
      // A nonzero low word of lParam means wParam is a window handle; otherwise wParam is the
      // direction, nonzero for the previous tab stop.
      if (LOWORD(static_cast<DWORD>(lParam))) target = static_cast<HWND>(wParam);
      else target = GetNextDlgTabItem(hwnd, GetFocus(), wParam ? TRUE : FALSE);
      FocusControl(hwnd, target, true);
      return 0;
    }
    case WM_NCDESTROY: {
      // The record is removed only after the default handling, as this is the window's last
      // message.
      const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
      RemoveDialog(hwnd);
      return result;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
