// MainWindow: the reminder's one top-level window, 640 by 480 at 0, 0,
// with the menu "MAIN MENU", nine buttons and five panes. Every command
// reaches it as a number (menu, function key, or the button with the same
// id) and is routed from its message table:
//   201 help (help file at its index)   202/203 previous/next month
//   204/205/208 add/edit/delete          206/207 previous/next day
//   209 back to the start-up date        24340 exit
// It arms the clock timer whenever it gets the focus, ticks the clock on
// every timer message, and restores and raises itself on RestoreMessage.
// It has the class library's dialog keyboard: Tab and Shift+Tab move the
// focus through the nine buttons, then the day list and the due list, and
// around; Enter presses the focused button. The function keys are
// translated before it, so they act wherever the focus is.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct ReminderState;

// Kinds of the item dialog flow.
inline constexpr std::int16_t kAddKind = 1;
inline constexpr std::int16_t kEditKind = 2;
inline constexpr std::int16_t kDeleteKind = 3;

class MainWindow : public TWindow {
 public:
  // The window and its children work on `state`, the run state of the
  // application object that makes the window.
  explicit MainWindow(ReminderState& state);

  void GetWindowClass(WNDCLASS& wc) override;
  const char* GetClassName() override;

  // Fills the dialog (when `prefill`), runs it until the date is valid or
  // the user cancels, and changes the store by `kind`.
  virtual void ItemDialogFlow(bool prefill, std::int16_t kind);

 protected:
  void WMSetFocus(TMessage& msg);
  void WMTimer(TMessage& msg);
  void WMRestore(TMessage& msg);
  void ButtonCommand(TMessage& msg);

  void HelpCommand(TMessage& msg);
  void PreviousMonthCommand(TMessage& msg);
  void NextMonthCommand(TMessage& msg);
  void PreviousDayCommand(TMessage& msg);
  void NextDayCommand(TMessage& msg);
  void ReturnCommand(TMessage& msg);
  void AddCommand(TMessage& msg);
  void EditCommand(TMessage& msg);
  void DeleteCommand(TMessage& msg);

  DECLARE_MESSAGE_TABLE(MainWindow)

  ReminderState& State;
};
