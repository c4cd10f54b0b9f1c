// The class library's dialog: a C++ object behind a dialog made from a
// dialog template. Modal through Execute (normally via
// TApplication::ExecDialog), or modeless through Create.
//
// Messages reach the object's message table from the dialog procedure;
// what the table does not answer goes to the dialog manager's default
// handling (DefDlgProc): the dialog keyboard, the focus, WM_CLOSE as Cancel.
//
//   OK (button or Enter)       -> Ok: CanClose(), and only when it agrees
//                                 the dialog ends with IDOK
//   Cancel, Escape, Close      -> Cancel: ends with IDCANCEL, asks nothing
//
// Ownership: a dialog is not one of its parent's children (the parent's
// set-up does not create it and its destruction does not delete it); the
// parent only supplies the owner window. TApplication::ExecDialog deletes
// the dialog object once the dialog has ended. A modeless dialog belongs to
// whoever created it; deleting the object destroys its window (but not
// from inside one of its own handlers: the procedure still uses it).
#pragma once

#include <string>

#include "platform/framework/window.h"
#include "platform/user/dialogs/dialogs.h"

class TDialog : public TWindow {
 public:
  // `resourceName`: the template's name (or MAKEINTRESOURCE number).
  TDialog(TWindow* parent, LPCSTR resourceName);
  ~TDialog() override;

  // Runs the dialog modally with the parent's window disabled. The
  // EndDialog value (IDOK or IDCANCEL for Ok and Cancel), or -1 when the
  // dialog could not be made (the dialog manager reports why on stderr).
  int Execute() override;
  // Makes the dialog modeless; false when it could not be made.
  bool Create() override;

  // Runs once the dialog window and its controls exist, after the dialog
  // manager's own set-up and before the dialog is shown. The base creates
  // the window objects constructed with this dialog as parent. Unless the
  // set-up moves the focus to a control itself, the first tab stop gets it.
  void SetupWindow() override;
  // Ends the dialog with IDCANCEL after the close check.
  void CloseWindow() override;
  // Ends a modal dialog with `result`; destroys a modeless one.
  void EndDlg(int result);

  // What the message table does not answer is left to DefDlgProc.
  void DefWndProc(TMessage& msg) override;

  bool IsModal() const { return modal_; }

  // The template name as given (text, or "#n" for a number).
  std::string ResourceName;

  DECLARE_MESSAGE_TABLE(TDialog)

 protected:
  void Ok(TMessage& msg);
  void Cancel(TMessage& msg);
  void WMClose(TMessage& msg);

 private:
  friend BOOL FrameworkDialogProc(HWND, UINT, WPARAM, LPARAM);
  HWND OwnerWindow() const;

  LPCSTR Resource() const;

  std::string resourceName_;  // a copy, so the caller's text may go
  WORD resourceNumber_ = 0;   // when named by number
  bool modal_ = false;
  bool defaulted_ = false;  // the current message went to DefWndProc
};

// The dialog procedure of every TDialog.
BOOL FrameworkDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
