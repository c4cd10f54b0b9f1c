/*
 * Runs five installers one after another and keeps no state itself, so a repeated call relies on
 * each installer to tolerate it.
 */
#include "platform/user/startup/standard_parts.h"

#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/menus/menus.h"
#include "platform/user/runtime_error_box.h"

void InstallStandardUserParts() {
  RegisterStandardControls();
  dialogs::RegisterDialogClass();
  InstallMessageBoxes();
  InstallMenuManager();
  InstallRunTimeErrorBox();
}
