#include "platform/framework/dialog.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "platform/framework/application.h"

namespace {

// Dialogs being created, by the number passed as WM_INITDIALOG's lParam
// (a 32-bit parameter cannot carry a pointer). Each dialog takes its own
// entry, so a dialog created while another one is being set up is safe.
std::unordered_map<DWORD, TDialog*>& Pending() {
  static std::unordered_map<DWORD, TDialog*> pending;
  return pending;
}

class PendingDialog {
 public:
  explicit PendingDialog(TDialog* dialog) {
    static DWORD next = 0;
    do cookie_ = ++next;
    while (cookie_ == 0 || Pending().count(cookie_));
    Pending()[cookie_] = dialog;
  }
  ~PendingDialog() { Pending().erase(cookie_); }
  PendingDialog(const PendingDialog&) = delete;
  PendingDialog& operator=(const PendingDialog&) = delete;
  LPARAM Param() const { return static_cast<LPARAM>(cookie_); }

 private:
  DWORD cookie_ = 0;
};

HINSTANCE ProgramInstance() { return Application ? Application->hInstance : 0; }

}  // namespace

BEGIN_MESSAGE_TABLE(TDialog, TWindow)
  ON_COMMAND(IDOK, Ok)
  ON_CHILD(IDOK, Ok)
  ON_COMMAND(IDCANCEL, Cancel)
  ON_CHILD(IDCANCEL, Cancel)
  ON_MESSAGE(WM_CLOSE, WMClose)
END_MESSAGE_TABLE

BOOL FrameworkDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto it = Pending().find(static_cast<DWORD>(lParam));
    if (it == Pending().end()) return TRUE;
    TDialog* dialog = it->second;
    Pending().erase(it);
    dialog->AttachWindow(hwnd);
    const HWND focusBefore = GetFocus();
    dialog->SetupWindow();
    // A set-up that placed the focus on a control keeps it; otherwise the
    // dialog manager puts it on the first tab stop.
    const HWND focus = GetFocus();
    return focus != focusBefore && focus && IsChild(hwnd, focus) ? FALSE : TRUE;
  }
  auto* dialog = dynamic_cast<TDialog*>(TWindow::FromHandle(hwnd));
  if (!dialog) return FALSE;
  // Handlers may open message boxes or dialogs that send this dialog
  // messages of their own: each message keeps its own "defaulted" mark.
  const bool outer = dialog->defaulted_;
  dialog->defaulted_ = false;
  const LRESULT result = dialog->Dispatch(message, wParam, lParam);
  const bool defaulted = dialog->defaulted_;
  dialog->defaulted_ = outer;
  // DefDlgProc does not pass WM_NCDESTROY on, so the object lets go here.
  if (message == WM_DESTROY) dialog->DetachWindow();
  if (defaulted) return FALSE;
  return result ? static_cast<BOOL>(result) : TRUE;
}

TDialog::TDialog(TWindow* parent, LPCSTR resourceName) : TWindow(parent, nullptr) {
  if (parent) {
    auto& siblings = parent->ChildList;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  Attr.Style = 0;
  Attr.X = Attr.Y = Attr.W = Attr.H = 0;
  if (IS_INTRESOURCE(resourceName))
    resourceNumber_ = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(resourceName));
  else
    resourceName_ = resourceName;
  ResourceName = ResourceNameText(Resource());
}

// Not in the parent's child list, so the base must not look the parent up.
TDialog::~TDialog() { Parent = nullptr; }

LPCSTR TDialog::Resource() const {
  return resourceName_.empty() ? MAKEINTRESOURCE(resourceNumber_) : resourceName_.c_str();
}

HWND TDialog::OwnerWindow() const { return Parent ? Parent->HWindow : 0; }

int TDialog::Execute() {
  if (HWindow) return -1;  // already running
  modal_ = true;
  int result = -1;
  {
    PendingDialog pending(this);
    result = DialogBoxParam(ProgramInstance(), Resource(), OwnerWindow(), FrameworkDialogProc, pending.Param());
  }
  modal_ = false;
  DetachWindow();
  return result;
}

bool TDialog::Create() {
  if (HWindow) return true;
  modal_ = false;
  PendingDialog pending(this);
  const HWND hwnd = CreateDialogParam(ProgramInstance(), Resource(), OwnerWindow(), FrameworkDialogProc,
                                      pending.Param());
  if (!hwnd) DetachWindow();
  return hwnd != 0 && HWindow == hwnd;
}

void TDialog::SetupWindow() { TWindow::SetupWindow(); }

void TDialog::EndDlg(int result) {
  if (!HWindow) return;
  if (modal_)
    EndDialog(HWindow, result);
  else
    DestroyWindow(HWindow);
}

void TDialog::CloseWindow() {
  if (CanClose()) EndDlg(IDCANCEL);
}

void TDialog::DefWndProc(TMessage& msg) {
  defaulted_ = true;
  msg.Result = 0;
}

// Only a click (or Enter, which the dialog keyboard turns into one) counts;
// other notifications of a control that happens to carry the id do not.
static bool IsClick(const TMessage& msg) { return msg.LParamLo() == 0 || msg.LParamHi() == BN_CLICKED; }

void TDialog::Ok(TMessage& msg) {
  if (!IsClick(msg)) return DefWndProc(msg);
  if (CanClose()) EndDlg(IDOK);
}

void TDialog::Cancel(TMessage& msg) {
  if (!IsClick(msg)) return DefWndProc(msg);
  EndDlg(IDCANCEL);
}

// Closing from the system menu or the window manager: the dialog manager
// turns it into Cancel.
void TDialog::WMClose(TMessage& msg) { DefWndProc(msg); }
