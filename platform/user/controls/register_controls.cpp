/*
 * Ties the four control class names to their window procedures and cursors: an I-beam over the
 * edit, an arrow over the others.
 */
#include "platform/user/controls/control_common.h"
#include "platform/user/controls/controls.h"
#include "platform/user/controls/standard_controls.h"

void RegisterStandardControls() {
  using namespace controls;
  RegisterControlClass("BUTTON", ButtonProc, 0, IDC_ARROW);
  RegisterControlClass("STATIC", StaticProc, 0, IDC_ARROW);
  RegisterControlClass("EDIT", EditProc, 0, IDC_IBEAM);
  // Double clicks reach the list box as such (LBN_DBLCLK).
  RegisterControlClass("LISTBOX", ListBoxProc, CS_DBLCLKS, IDC_ARROW);
}
