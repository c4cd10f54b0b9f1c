// The dialog manager's record of each dialog window (internal).
#pragma once

#include "platform/user/dialogs/dialogs.h"

namespace dialogs {

struct DialogRecord {
  DLGPROC proc = nullptr;
  HFONT font = 0;
  bool ownsFont = false;
  int baseX = 7, baseY = 16;  // dialog base units of its font
  WORD defaultId = IDOK;
  HWND focus = 0;             // the control that gets the focus on activation
  bool selectOnFocus = false; // the first focusing selects an edit's text
  bool ended = false;
  int result = IDCANCEL;
};

DialogRecord* FindDialog(HWND hwnd);
DialogRecord& AddDialog(HWND hwnd);
void RemoveDialog(HWND hwnd);

SIZE BaseUnitsOf(HFONT font);
// Moves the focus to a control of the dialog; with `selectAll` an edit's
// text is selected. Keeps the default push button's look in step.
void FocusControl(HWND dialog, HWND control, bool selectAll);
// The push button look follows the focus: a focused push button shows as
// the default; otherwise the dialog's default button does.
void UpdateDefaultLook(HWND dialog, HWND focus);
// The top-level window of `hwnd` (0 for 0).
HWND TopLevel(HWND hwnd);
// Registers the dialog class (once).
void RegisterDialogClass();

}  // namespace dialogs
