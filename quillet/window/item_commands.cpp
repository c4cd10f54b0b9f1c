// Add, Edit and Delete of MainWindow: each checks that it has something to
// act on, says so in a message box when it has not, and otherwise runs the
// item dialog flow.
#include "quillet/window/item_selection.h"
#include "quillet/window/main_window.h"
#include "quillet/window/reminder_texts.h"
#include "quillet/window/reminder_state.h"

void MainWindow::AddCommand(TMessage&) {
  if (State.Store.ItemCount() >= kStoreCapacity) {
    MessageBox(HWindow, texts::kStoreFullText, texts::kStoreFullCaption, MB_OK | MB_ICONHAND);
    return;
  }
  ItemDialogFlow(true, kAddKind);
}

void MainWindow::EditCommand(TMessage&) {
  if (!IsItemSelected(State.Selection, State.Store)) {
    MessageBox(HWindow, texts::kNoItemToEditText, texts::kNoItemToEditCaption, MB_OK | MB_ICONHAND);
    return;
  }
  ItemDialogFlow(true, kEditKind);
}

void MainWindow::DeleteCommand(TMessage&) {
  if (!IsItemSelected(State.Selection, State.Store)) {
    MessageBox(HWindow, texts::kNoItemToDeleteText, texts::kNoItemToDeleteCaption, MB_OK | MB_ICONHAND);
    return;
  }
  ItemDialogFlow(true, kDeleteKind);
}
