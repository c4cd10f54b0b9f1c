// Add, Edit and Delete of MainWindow: each checks that it has something to
// act on, says so in a message box when it has not, and otherwise runs the
// item dialog flow.
#include "quillet/window/item_selection.h"
#include "quillet/window/main_window.h"
#include "quillet/window/reminder_texts.h"
#include "quillet/store/todo_store.h"

void MainWindow::AddCommand(TMessage&) {
  if (ItemCount() >= kStoreCapacity) {
    MessageBox(HWindow, texts::kStoreFullText, texts::kStoreFullCaption, MB_OK | MB_ICONHAND);
    return;
  }
  ItemDialogFlow(true, kAddKind);
}

void MainWindow::EditCommand(TMessage&) {
  if (!IsItemSelected()) {
    MessageBox(HWindow, texts::kNoItemToEditText, texts::kNoItemToEditCaption, MB_OK | MB_ICONHAND);
    return;
  }
  ItemDialogFlow(true, kEditKind);
}

void MainWindow::DeleteCommand(TMessage&) {
  if (!IsItemSelected()) {
    MessageBox(HWindow, texts::kNoItemToDeleteText, texts::kNoItemToDeleteCaption, MB_OK | MB_ICONHAND);
    return;
  }
  ItemDialogFlow(true, kDeleteKind);
}
