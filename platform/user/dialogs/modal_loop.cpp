// Modal dialogs: the owner disabled, a loop of the dialog's own that nests
// inside whatever loop is running, and EndDialog.
#include "platform/user/dialogs/dialog_internal.h"

using namespace dialogs;

namespace {

// Disables a window for the time of a modal loop and enables it again
// afterwards, also when the loop is left by an exception.
class DisabledWhileModal {
 public:
  explicit DisabledWhileModal(HWND owner) : owner_(owner && IsWindowEnabled(owner) ? owner : 0) {
    if (owner_) EnableWindow(owner_, FALSE);
  }
  ~DisabledWhileModal() {
    if (owner_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
  }
  DisabledWhileModal(const DisabledWhileModal&) = delete;
  DisabledWhileModal& operator=(const DisabledWhileModal&) = delete;

 private:
  HWND owner_;
};

bool DialogEnded(HWND hwnd) {
  const DialogRecord* r = FindDialog(hwnd);
  return !r || r->ended;
}

}  // namespace

void RunModalLoop(HWND window, HWND owner, bool (*done)(HWND window)) {
  DisabledWhileModal disabled(TopLevel(owner));
  if (IsWindow(window) && !IsWindowVisible(window)) ShowWindow(window, SW_SHOWNORMAL);
  MSG msg;
  while (IsWindow(window) && !done(window)) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      PostQuitMessage(msg.wParam);  // for the loop outside
      break;
    }
    if (!IsDialogMessage(window, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                           LPARAM param) {
  DialogTemplate hidden;
  if (tmpl) {
    hidden = *tmpl;
    hidden.style &= ~WS_VISIBLE;  // shown once the owner is disabled
  }
  const HWND hwnd = CreateDialogIndirectParam(instance, tmpl ? &hidden : nullptr, owner, proc, param);
  if (!hwnd) return -1;
  struct DestroyAfter {
    HWND hwnd;
    ~DestroyAfter() {
      if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
  } destroy{hwnd};
  int result = IDCANCEL;
  {
    // The owner is enabled again before the dialog goes, so that it is the
    // window that becomes active.
    RunModalLoop(hwnd, owner, DialogEnded);
    if (const DialogRecord* r = FindDialog(hwnd); r && r->ended) result = r->result;
  }
  return result;
}

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
  const DialogTemplate* t = FindDialogResource(templateName);
  if (!t) {
    CreateDialogParam(instance, templateName, owner, proc, param);  // reports the missing name
    return -1;
  }
  return DialogBoxIndirectParam(instance, t, owner, proc, param);
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, templateName, owner, proc, 0);
}

BOOL EndDialog(HWND dialog, int result) {
  DialogRecord* r = FindDialog(dialog);
  if (!r) return FALSE;
  r->ended = true;
  r->result = result;
  return TRUE;
}
