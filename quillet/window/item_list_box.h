// ItemListBox: the list box of the due list (501, in the today pane) and
// of the day list (502, in the selected-day pane). A click or a key in one
// of them makes its highlighted row the selected item and clears the other
// list's highlight:
//   click        the list box highlights the row under the pointer first
//   Up / Down    one row, Page Up / Page Down seven, held inside the list
//   other keys   no move; the highlighted row (row 0 when none) is selected
// Typed characters do not move the highlight (the key already chose), and
// a highlight dragged with the button held is taken when it is released.
// Of the main window's dialog keyboard the list leaves Tab and Shift+Tab
// alone, which move the focus on; every other key, Enter and Escape among
// them, stays a key press of the list. Moving in by Tab chooses nothing.
#pragma once

#include "platform/platform.h"

struct ReminderState;

class ItemListBox : public TListBox {
 public:
  ItemListBox(ReminderState& state, TWindow* parent, int id);

  // Fills the list for its role once its window exists.
  void SetupWindow() override;

  // The store position a row of this list shows.
  int PositionOfRow(int row) const;

 protected:
  void WMLButtonDown(TMessage& msg);
  void WMLButtonUp(TMessage& msg);
  void WMKeyDown(TMessage& msg);
  void WMChar(TMessage& msg);
  void WMGetDlgCode(TMessage& msg);

  DECLARE_MESSAGE_TABLE(ItemListBox)

 private:
  bool IsDueList() const;
  ItemListBox* OtherList() const;
  // The highlighted row becomes the selection (-1: none).
  void SelectRow(int row);

  ReminderState& State;
};
