// MainWindow::ItemDialogFlow: fill the dialog, run it, check the date,
// change the store, refill the lists, save, refresh.
//
// An invalid date is reported and the same dialog opens again with the
// user's entries, as often as needed. The store is written once, after the
// change; a flow that ends in Cancel (also after an invalid date) writes
// nothing, so todo.bk keeps the file from before the last real change.
#include <memory>

#include "quillet/window/date_forms.h"
#include "quillet/window/item_dialog.h"
#include "quillet/window/item_list_box.h"
#include "quillet/window/item_lists.h"
#include "quillet/window/main_window.h"
#include "quillet/window/refresh.h"
#include "quillet/window/reminder_state.h"
#include "quillet/window/reminder_texts.h"
#include "quillet/store/data_file.h"

namespace {

constexpr WORD kDateLimit = 8;
constexpr WORD kTextLimit = 41;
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

// Highlights, in the list the selection was made through, the row showing
// the selected position (nothing when the list has no such row).
void HighlightSelectedPosition(const ReminderState& state) {
  ItemListBox* list = FocusedListBox(state);
  if (!list || !list->HWindow) return;
  const ItemSelection& selection = state.Selection;
  const int dayOffset = selection.FocusedList == kDueListFocused ? 0 : state.Counts.DayFirstIndex;
  const int row = selection.SelectedItemIndex - dayOffset;
  list->SetSelIndex(selection.SelectedItemIndex >= 0 && row >= 0 && row < list->GetCount() ? row : -1);
}

void RefillLists(ReminderState& state) {
  UpdateDayCounts(state.Counts, state.Store, state.Calendar);
  FillDayList(state);
  FillDueList(state);
}

void ApplyChange(ReminderState& state, std::int16_t kind, const std::string& candidate) {
  if (kind == kAddKind) {
    state.Store.InsertItem(std::make_unique<TodoItem>(candidate));
    RefillLists(state);
    return;
  }
  // The item taken when the flow began. An edit whose new text another
  // item already has leaves only that one.
  std::unique_ptr<TodoItem> target = state.Store.RemoveItem(TodoItem(state.Fields.Target));
  if (kind == kEditKind && target) {
    target->SetText(candidate);
    state.Store.InsertItem(std::move(target));
  }
  RefillLists(state);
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
  ApplyChange(State, kind, candidate);
  UpdateDayCounts(State.Counts, State.Store, State.Calendar);
  SaveStore(State.Store);
  Refresh(State);
}
