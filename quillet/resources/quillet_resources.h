// The reminder's compiled-in resources, by the names the program loads them
// with:
//   "MAIN MENU"        kMainMenu        the menu bar of the main window
//   "QUICK KEYS"       kQuickKeys       F1 to F9 as the commands of their buttons
//   "STANDARD DIALOG"  kStandardDialog  the add / edit / delete dialog
//   "ICON"             kQuilletIcon     32 x 32, 16 colours: a calendar page and a quill
// The menu and the keys are built from the command table
// (reminder_commands.h). Each table registers under its name while the
// program starts; tests (and the help file's tests) read the tables
// directly.
#pragma once

#include "platform/platform.h"

inline constexpr const char* kMainMenuName = "MAIN MENU";
inline constexpr const char* kQuickKeysName = "QUICK KEYS";
inline constexpr const char* kStandardDialogName = "STANDARD DIALOG";
inline constexpr const char* kIconName = "ICON";

extern const MenuResource kMainMenu;
extern const AcceleratorResource kQuickKeys;
extern const DialogTemplate kStandardDialog;
extern const IconResource kQuilletIcon;

// Control ids of "STANDARD DIALOG".
inline constexpr int kPromptId = 101;
inline constexpr int kDateFieldId = 102;
inline constexpr int kTextFieldId = 103;
