#include "quillet/window/item_list_box.h"

#include <algorithm>

#include "quillet/window/item_lists.h"
#include "quillet/window/reminder_state.h"

namespace {

constexpr DWORD kListStyle =
    WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT;  // 0x50A30003
constexpr int kListWidth = 400;
constexpr int kListHeight = 150;
constexpr int kPageRows = 7;

}  // namespace

BEGIN_MESSAGE_TABLE(ItemListBox, TListBox)
  ON_MESSAGE(WM_LBUTTONDOWN, WMLButtonDown)
  ON_MESSAGE(WM_LBUTTONUP, WMLButtonUp)
  ON_MESSAGE(WM_KEYDOWN, WMKeyDown)
  ON_MESSAGE(WM_CHAR, WMChar)
  ON_MESSAGE(WM_GETDLGCODE, WMGetDlgCode)
END_MESSAGE_TABLE

ItemListBox::ItemListBox(ReminderState& state, TWindow* parent, int id)
    : TListBox(parent, id, 0, 0, kListWidth, kListHeight), State(state) {
  Attr.Style = kListStyle;
}

void ItemListBox::SetupWindow() {
  TListBox::SetupWindow();
  if (this == State.Parts.DayList) FillDayList(State);
  if (this == State.Parts.DueList) FillDueList(State);
}

bool ItemListBox::IsDueList() const { return this == State.Parts.DueList; }

ItemListBox* ItemListBox::OtherList() const { return IsDueList() ? State.Parts.DayList : State.Parts.DueList; }

int ItemListBox::PositionOfRow(int row) const { return IsDueList() ? row : row + State.Counts.DayFirstIndex; }

void ItemListBox::SelectRow(int row) {
  ItemSelection& selection = State.Selection;
  selection.SelectedItemIndex = static_cast<std::int16_t>(row < 0 ? -1 : PositionOfRow(row));
  selection.FocusedList = IsDueList() ? kDueListFocused : kDayListFocused;
}

void ItemListBox::WMLButtonDown(TMessage& msg) {
  DefWndProc(msg);  // the list box highlights the row and takes the focus
  if (ItemListBox* other = OtherList()) other->SetSelIndex(-1);
  SelectRow(GetSelIndex());
}

void ItemListBox::WMLButtonUp(TMessage& msg) {
  const bool pressedHere = GetCapture() == HWindow;
  DefWndProc(msg);
  if (pressedHere) SelectRow(GetSelIndex());
}

void ItemListBox::WMKeyDown(TMessage& msg) {
  // The list box's own key handling does not run: the move is ours.
  struct KeyMove {
    UINT key;
    int rows;
  };
  static constexpr KeyMove kMoves[] = {{VK_PRIOR, -kPageRows}, {VK_NEXT, kPageRows}, {VK_UP, -1}, {VK_DOWN, 1}};
  int row = GetSelIndex();
  for (const KeyMove& move : kMoves)
    if (move.key == msg.WParam) row += move.rows;
  row = std::min(std::max(row, 0), GetCount() - 1);  // an empty list gives -1
  if (ItemListBox* other = OtherList()) other->SetSelIndex(-1);
  SetSelIndex(row);
  SelectRow(row);
}

// A typed character would move the highlight to a row that begins with it,
// away from the row the key press has just selected.
void ItemListBox::WMChar(TMessage&) {}

// The dialog keyboard asks with the key it is about to handle: the list
// wants every key but Tab, so that Enter, Escape and the rest still reach
// WMKeyDown as when the main window had no dialog keyboard.
void ItemListBox::WMGetDlgCode(TMessage& msg) {
  DefWndProc(msg);
  const MSG* key = LParamTo<const MSG>(msg.LParam);
  if (key && key->message == WM_KEYDOWN && key->wParam != VK_TAB) msg.Result |= DLGC_WANTALLKEYS;
}
