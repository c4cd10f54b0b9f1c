// MainWindow::ItemDialogFlow: fill the dialog, run it, check the date,
// change the store, refill the lists, save, refresh.
//
// An invalid date is reported and the same dialog opens again with the
// user's entries, as often as needed. The store is written once, after the
// change; a flow that ends in Cancel (also after an invalid date) writes
// nothing, so todo.bk keeps the file from before the last real change. The
// change is made on todo.db as it is at the save, so that what another
// program wrote meanwhile stays.
#include <memory>

#include "quillet/window/date_forms.h"
#include "quillet/window/item_dialog.h"
#include "quillet/window/item_list_box.h"
#include "quillet/window/item_lists.h"
#include "quillet/window/item_selection.h"
#include "quillet/window/main_window.h"
#include "quillet/window/refresh.h"
#include "quillet/window/reminder_state.h"
#include "quillet/window/reminder_texts.h"
#include "quillet/store/data_file.h"
#include "quillet/window/data_file_watch.h"

namespace {

constexpr WORD kDateLimit = 8;
constexpr WORD kTextLimit = kTextFieldChars;
constexpr std::size_t kDateLength = 8;

struct KindTexts {
  const char* Title;
  const char* Prompt;
};

KindTexts TextsOf(std::int16_t kind) {
  static constexpr KindTexts kTexts[] = {
      {texts::kAddTitle, texts::kAddPrompt},
      {texts::kEditTitle, texts::kEditPrompt},
      {texts::kDeleteTitle, texts::kDeletePrompt},
  };
  return kTexts[kind >= kAddKind && kind <= kDeleteKind ? kind - 1 : 0];
}

// Add shows the selected date and an empty text. Edit and delete show the
// selected item: its date (an item shorter than a date shows its characters
// as they are) and its text after the blank.
void FillFields(ReminderState& state, std::int16_t kind) {
  ItemFields& fields = state.Fields;
  if (kind == kAddKind) {
    fields.DateField = StoredToShown(SelectedKey(state.Calendar).View());
    fields.TextField = "";
    return;
  }
  const std::string_view item = state.Store.ItemAt(state.Selection.SelectedItemIndex).Text();
  fields.Target = std::string(item);
  fields.DateField = StoredToShown(item.substr(0, kDateLength));
  fields.TextField = item.size() > 9 ? item.substr(9) : std::string_view{};
}

ItemListBox* FocusedListBox(const ReminderState& state) {
  return state.Selection.FocusedList == kDueListFocused ? state.Parts.DueList : state.Parts.DayList;
}

void RefillLists(ReminderState& state) {
  UpdateDayCounts(state.Counts, state.Store, state.Calendar);
  FillDayList(state);
  FillDueList(state);
}

// The change itself, on the store as todo.db holds it now (SaveChange
// reads the file again when another program changed it). An add to a full
// store is refused. The item taken when the flow began is the one edited
// or deleted; an edit whose new text another item already has leaves only
// that one, and an item another program deleted meanwhile stays deleted.
bool EditStore(TodoStore& store, std::int16_t kind, const std::string& target, const std::string& candidate) {
  if (kind == kAddKind) {
    if (store.ItemCount() >= kStoreCapacity) return false;
    store.InsertItem(std::make_unique<TodoItem>(candidate));
    return true;
  }
  std::unique_ptr<TodoItem> taken = store.RemoveItem(TodoItem(target));
  if (kind == kEditKind && taken) {
    taken->SetText(candidate);
    store.InsertItem(std::move(taken));
  }
  return true;
}

// Saves the change. A foreign or kept todo.db (said once, in a message box)
// is not written: the change then stays in this window only. A refused
// change has still read todo.db again, which another program may have
// changed: the lists then show the file as it is, and the selection follows
// its item to where it now stands.
bool SaveItemChange(ReminderState& state, HWND owner, std::int16_t kind, const std::string& candidate) {
  const std::string target = state.Fields.Target;
  const std::optional<std::string> selected = SelectedItemText(state.Selection, state.Store);
  const StoreEdit edit = [&](TodoStore& store) { return EditStore(store, kind, target, candidate); };
  switch (SaveChange(state.Store, state.DataFile, edit)) {
    case SaveOutcome::Saved:
      return true;
    case SaveOutcome::Refused:
      SelectItemAgain(state.Selection, state.Store, selected);
      RefillLists(state);
      HighlightSelectedPosition(state);
      MessageBox(owner, texts::kStoreFullText, texts::kStoreFullCaption, MB_OK | MB_ICONHAND);
      return false;
    case SaveOutcome::ForeignFile:
      ReportForeignDataFile(state, owner);
      return EditStore(state.Store, kind, target, candidate);
    case SaveOutcome::KeptAsItIs:
      ReportKeptDataFile(state, owner);
      return EditStore(state.Store, kind, target, candidate);
  }
  return false;
}

// The lists after the change, and the selection as the dialog's kind leaves it.
void ShowChange(ReminderState& state, std::int16_t kind) {
  RefillLists(state);
  if (kind == kAddKind) return;
  HighlightSelectedPosition(state);
  if (kind == kDeleteKind) {
    ItemListBox* list = FocusedListBox(state);
    const int row = list ? list->GetSelIndex() : -1;
    state.Selection.SelectedItemIndex = static_cast<std::int16_t>(row < 0 ? -1 : list->PositionOfRow(row));
  }
}

}  // namespace

void MainWindow::ItemDialogFlow(bool prefill, std::int16_t kind) {
  if (prefill) FillFields(State, kind);
  ItemFields& fields = State.Fields;
  const KindTexts kindTexts = TextsOf(kind);
  std::string candidate;
  for (;;) {
    auto* dialog = new ItemDialog(this, kindTexts.Title, kindTexts.Prompt, fields.DateField, fields.TextField,
                                  kDateLimit, kTextLimit);
    if (Application->ExecDialog(dialog) != IDOK) return;
    const std::string entry = fields.DateField.Str();
    candidate = ShownToStored(entry) + " " + fields.TextField.Str();
    if (entry.size() == kDateLength && ValidDate(candidate)) break;
    MessageBox(HWindow, texts::kInvalidDateText, texts::kInvalidDateCaption, MB_OK | MB_ICONASTERISK);
  }
  // A blank in the first place of a group is a leading zero.
  for (std::size_t at : {0u, 3u, 6u})
    if (candidate[at] == ' ') candidate[at] = '0';
  // One save per change, made on the file as it is now.
  const bool changed = SaveItemChange(State, HWindow, kind, candidate);
  if (changed) ShowChange(State, kind);
  UpdateDayCounts(State.Counts, State.Store, State.Calendar);
  Refresh(State);
  // Refresh refilled the day list, which took its highlight: a change not
  // made leaves the selected item highlighted where it now stands.
  if (!changed) HighlightSelectedPosition(State);
}
