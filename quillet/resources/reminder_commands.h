// The reminder's commands, each once: its number, where it stands in the
// menu bar and with what text, its function key and the caption of its
// button. "MAIN MENU" (main_menu.cpp), "QUICK KEYS" (quick_keys.cpp) and
// the main window's buttons (quillet/window/main_window.cpp, placed by
// quillet/window/main_window_layout.h) are built from this table, so a
// command's menu item, key and button cannot drift apart. A button carries
// its command's number as its id.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace ids {

inline constexpr UINT kHelp = 201;
inline constexpr UINT kPreviousMonth = 202;
inline constexpr UINT kNextMonth = 203;
inline constexpr UINT kAdd = 204;
inline constexpr UINT kEdit = 205;
inline constexpr UINT kPreviousDay = 206;
inline constexpr UINT kNextDay = 207;
inline constexpr UINT kDelete = 208;
inline constexpr UINT kReturn = 209;
inline constexpr UINT kExit = CM_EXIT;  // 24340, the class library's exit command

}  // namespace ids

// The menu bar's popups, left to right.
inline constexpr const char* kMainPopup = "&Main";
inline constexpr const char* kHelpPopup = "&Help";

struct ReminderCommand {
  UINT Id;
  const char* Popup;        // kMainPopup or kHelpPopup; a popup's commands are adjacent rows
  bool SeparatorBefore;     // a separator line above its item
  const char* MenuText;     // "&" marks the mnemonic
  WORD Key;                 // a virtual key, without Shift, Ctrl or Alt; 0 for none
  const char* ButtonText;   // nullptr for none
};

// In menu order.
inline constexpr ReminderCommand kReminderCommands[] = {
    // number           popup        sep.   menu item          key    button
    {ids::kPreviousMonth, kMainPopup, false, "&Previous Month", VK_F3, "F3 Prev Mon"},
    {ids::kNextMonth,     kMainPopup, false, "&Next Month",     VK_F4, "F4 Next Mon"},
    {ids::kAdd,           kMainPopup, false, "&Add",            VK_F5, "F5 Add"},
    {ids::kEdit,          kMainPopup, false, "&Edit",           VK_F6, "F6 Edit"},
    {ids::kPreviousDay,   kMainPopup, false, "Previous &Day",   VK_F7, "F7 Prev Day"},
    {ids::kNextDay,       kMainPopup, false, "Next Da&y",       VK_F8, "F8 Next Day"},
    {ids::kDelete,        kMainPopup, false, "De&lete",         VK_F9, "F9 Del"},
    {ids::kReturn,        kMainPopup, false, "&Return",         VK_F2, "F2 Return"},
    {ids::kExit,          kMainPopup, true,  "E&xit Program",   0,     nullptr},
    {ids::kHelp,          kHelpPopup, false, "&General",        VK_F1, "F1 Help"},
};

// The row of command `id`, or nullptr.
constexpr const ReminderCommand* FindReminderCommand(UINT id) {
  for (const ReminderCommand& command : kReminderCommands)
    if (command.Id == id) return &command;
  return nullptr;
}
