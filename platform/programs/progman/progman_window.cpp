#include "platform/programs/progman/progman_window.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/kernel/ansi_to_oem.h"
#include "platform/framework/application.h"
#include "platform/gdi/gdi.h"
#include "platform/user/resources/icons.h"
#include "platform/kernel/program_launch.h"
#include "platform/programs/progman/dde_conversation.h"
#include "platform/programs/progman/item_program.h"
#include "platform/programs/progman/name_rules.h"
#include "platform/programs/progman/progman_icon.h"
#include "platform/programs/progman/progman_texts.h"
#include "platform/session/atoms.h"
#include "platform/user/constants.h"
#include "platform/user/menus/menus.h"
#include "platform/user/messages.h"

namespace {

constexpr int kMargin = 8;
constexpr int kLabelHeight = 16;
constexpr int kListTop = kMargin + kLabelHeight + 4;
constexpr int kItemsAtLeast = 140;  // the Program items list's narrowest width while groups need more

// An atom of an initiate names us when it is 0 (any) or "progman" in any case.
bool NamesProgman(ATOM atom) {
  if (atom == 0) return true;
  char name[64] = {};
  GlobalGetAtomName(atom, name, sizeof name);
  return SameName(name, kDdeService);
}

// The menu bar: File with Delete and Exit.
MenuResource ProgmanMenu() {
  return {MenuPopup(kFileMenu, {MenuItem(kDeleteMenuItem, ProgmanWindow::kDeleteCommand), MenuSeparator(),
                                MenuItem(kExitMenuItem, CM_EXIT)})};
}

// What a delete removes, in the words of its question:
//   the group "Games" and its 2 items
//   the item "Solitaire" from the group "Games"
std::string GroupDescription(const ProgramGroup& group) {
  const size_t count = group.items.size();
  std::string text = "the group \"" + group.name + "\"";
  if (count == 1) text += " and its item";
  if (count > 1) text += " and its " + std::to_string(count) + " items";
  return text;
}

std::string ItemDescription(const ProgramGroup& group, const ProgramItem& item) {
  return "the item \"" + item.caption + "\" from the group \"" + group.name + "\"";
}

// Show commands after which the window is the active one.
bool Activates(int showCommand) {
  return showCommand == SW_SHOWNORMAL || showCommand == SW_SHOWMAXIMIZED || showCommand == SW_SHOW;
}

}  // namespace

BEGIN_MESSAGE_TABLE(ProgmanWindow, TWindow)
  ON_MESSAGE(WM_DDE_INITIATE, WMDdeInitiate)
  ON_MESSAGE(WM_CONVERSATION_ENDED, WMConversationEnded)
  ON_MESSAGE(WM_SIZE, WMSize)
  ON_MESSAGE(WM_SETFOCUS, WMSetFocus)
  ON_MESSAGE(WM_DESTROY, WMDestroyShell)
  ON_CHILD(kGroupListId, IdGroupList)
  ON_CHILD(kItemListId, IdItemList)
  ON_COMMAND(kDeleteCommand, CmDelete)
  ON_MESSAGE(WM_INITMENUPOPUP, WMInitMenuPopup)
END_MESSAGE_TABLE

ProgmanWindow::ProgmanWindow(ProgramShell& shell) : TWindow(nullptr, kProgmanTitle), shell_(shell) {
  Attr.X = 60;
  Attr.Y = 60;
  Attr.W = 480;
  Attr.H = 320;
  const MenuResource menu = ProgmanMenu();
  Attr.Menu = LoadMenuIndirect(&menu);
  groupsLabel_ = new TStatic(this, -1, kGroupsLabel, kMargin, kMargin, 160, kLabelHeight);
  itemsLabel_ = new TStatic(this, -1, kItemsLabel, 190, kMargin, 200, kLabelHeight);
  groupList_ = new ShellListBox(this, kGroupListId, kMargin, kListTop, 170, 200);
  itemList_ = new ShellListBox(this, kItemListId, 190, kListTop, 270, 200);
  groupList_->TabPartner = itemList_;
  itemList_->TabPartner = groupList_;
  groupList_->DeleteCommand = kDeleteCommand;
  itemList_->DeleteCommand = kDeleteCommand;
}

void ProgmanWindow::GetWindowClass(WNDCLASS& wc) {
  TWindow::GetWindowClass(wc);
  wc.hIcon = LoadIcon(Application ? Application->hInstance : 0, ProgmanIconName());
}

void ProgmanWindow::SetupWindow() {
  TWindow::SetupWindow();
  RECT client;
  GetClientRect(HWindow, &client);
  Layout(client.right - client.left, client.bottom - client.top);
  FillGroups(shell_.State().groups.empty() ? -1 : 0);
  SetFocus(itemList_->HWindow);
}

// The width the Groups list needs to show its longest name whole: the
// text in the list's font, the rows' indent on both sides, the list's
// border and a vertical scroll bar for when the groups do not all fit.
int ProgmanWindow::GroupListNeeds() const {
  const HWND list = groupList_->HWindow;
  if (!list) return 0;
  const HDC dc = GetDC(list);
  const HFONT font = static_cast<HFONT>(SendMessage(list, WM_GETFONT, 0, 0));
  const HGDIOBJ previous = font ? SelectObject(dc, font) : 0;
  int widest = 0;
  for (const ProgramGroup& group : shell_.State().groups) {
    SIZE size{};
    GetTextExtentPoint(dc, group.name.c_str(), static_cast<int>(group.name.size()), &size);
    widest = std::max(widest, static_cast<int>(size.cx));
  }
  if (previous) SelectObject(dc, previous);
  ReleaseDC(list, dc);
  constexpr int kRowIndent = 2, kBorder = 1;
  return widest + 2 * kRowIndent + 2 * kBorder + GetSystemMetrics(SM_CXVSCROLL);
}

void ProgmanWindow::Layout(int width, int height) {
  const int listHeight = std::max(height - kListTop - kMargin, kLabelHeight);
  // Two fifths of the width, or what the longest group name needs while
  // the items keep a useful width.
  const int share = (width - 3 * kMargin) * 2 / 5;
  const int groupWidth = std::max(std::min(std::max(share, GroupListNeeds()), width - 3 * kMargin - kItemsAtLeast), 60);
  const int itemLeft = 2 * kMargin + groupWidth;
  const int itemWidth = std::max(width - itemLeft - kMargin, 60);
  MoveWindow(groupsLabel_->HWindow, kMargin, kMargin, groupWidth, kLabelHeight, TRUE);
  MoveWindow(itemsLabel_->HWindow, itemLeft, kMargin, itemWidth, kLabelHeight, TRUE);
  MoveWindow(groupList_->HWindow, kMargin, kListTop, groupWidth, listHeight, TRUE);
  MoveWindow(itemList_->HWindow, itemLeft, kListTop, itemWidth, listHeight, TRUE);
}

void ProgmanWindow::WMSize(TMessage& msg) {
  if (groupList_->HWindow) Layout(LOWORD(static_cast<DWORD>(msg.LParam)), HIWORD(static_cast<DWORD>(msg.LParam)));
  DefWndProc(msg);
}

void ProgmanWindow::WMSetFocus(TMessage&) {
  // The keyboard belongs to the lists: activating the window puts the focus
  // on the items, so that Enter starts the highlighted one.
  if (itemList_->HWindow) SetFocus(itemList_->HWindow);
}

void ProgmanWindow::WMDdeInitiate(TMessage& msg) {
  const HWND client = msg.WParam;
  // Our own windows never converse with us.
  if (!client || FromHandle(client)) return;
  if (!NamesProgman(msg.LParamLo()) || !NamesProgman(msg.LParamHi())) return;
  auto* conversation = new DdeConversation(this, client, [this](const std::string& text) { return RunExecute(text); });
  if (!conversation->Create()) {
    delete conversation;
    return;
  }
  // The client deletes the two atoms of the acknowledgement.
  SendMessage(client, WM_DDE_ACK, conversation->HWindow,
              MAKELPARAM(GlobalAddAtom(kDdeService), GlobalAddAtom(kDdeService)));
  if (!IsWindow(client)) delete conversation;
}

void ProgmanWindow::WMConversationEnded(TMessage&) {
  const std::vector<TWindow*> children = ChildList;
  for (TWindow* child : children)
    if (auto* conversation = dynamic_cast<DdeConversation*>(child); conversation && conversation->Ended())
      delete conversation;
}

void ProgmanWindow::WMDestroyShell(TMessage& msg) {
  for (TWindow* child : ChildList)
    if (auto* conversation = dynamic_cast<DdeConversation*>(child)) conversation->Terminate();
  WMDestroy(msg);
}

bool ProgmanWindow::RunExecute(const std::string& text) {
  const int selected = groupList_->GetSelIndex();
  const std::string selectedName = selected >= 0 ? groupList_->GetString(selected) : std::string();
  const ExecuteOutcome outcome = shell_.Execute(text);
  if (!outcome.ok) std::fprintf(stderr, "progman: request refused: %s\n", outcome.error.c_str());
  if (outcome.changedGroups.empty() && !outcome.show && !outcome.deleted) return outcome.ok;
  // The group the request made or showed last is the one on view, as the
  // active group of the original shell was; without one, the group that
  // was on view, or the one that took its place when it was deleted.
  const int active = shell_.State().activeGroup;
  if (active >= 0)
    FillGroups(active);
  else
    ShowGroupNamed(selectedName, selected);
  if (outcome.show) {
    ShowWindow(HWindow, outcome.show->showCommand);
    if (Activates(outcome.show->showCommand)) {
      BringWindowToTop(HWindow);
      SetActiveWindow(HWindow);
    }
  }
  return outcome.ok;
}

void ProgmanWindow::FillGroups(int selected) {
  groupList_->ClearList();
  for (const ProgramGroup& group : shell_.State().groups) groupList_->AddString(group.name);
  groupList_->SetSelIndex(std::min(selected, groupList_->GetCount() - 1));
  FillItems();
  // A longer name may need a wider Groups list.
  RECT client;
  GetClientRect(HWindow, &client);
  Layout(client.right - client.left, client.bottom - client.top);
}

void ProgmanWindow::ShowGroupNamed(const std::string& name, int otherwise) {
  const int index = name.empty() ? -1 : FindGroup(shell_.State(), name);
  FillGroups(index >= 0 ? index : otherwise);
}

void ProgmanWindow::FillItems() {
  itemList_->ClearList();
  const int group = groupList_->GetSelIndex();
  if (group < 0 || group >= static_cast<int>(shell_.State().groups.size())) return;
  for (const ProgramItem& item : shell_.State().groups[static_cast<size_t>(group)].items)
    itemList_->AddString(item.caption);
  if (itemList_->GetCount() > 0) itemList_->SetSelIndex(0);
}

void ProgmanWindow::IdGroupList(TMessage& msg) {
  const WORD notification = HIWORD(static_cast<DWORD>(msg.LParam));
  if (notification == LBN_SELCHANGE) FillItems();
  if (notification == LBN_DBLCLK) SetFocus(itemList_->HWindow);
  if (notification == LBN_SETFOCUS) groupsInUse_ = true;
}

void ProgmanWindow::IdItemList(TMessage& msg) {
  const WORD notification = HIWORD(static_cast<DWORD>(msg.LParam));
  if (notification == LBN_DBLCLK) StartSelectedItem();
  if (notification == LBN_SETFOCUS) groupsInUse_ = false;
}

bool ProgmanWindow::HasDeleteTarget() const {
  const int group = groupList_->GetSelIndex();
  return group >= 0 && group < static_cast<int>(shell_.State().groups.size());
}

void ProgmanWindow::WMInitMenuPopup(TMessage& msg) {
  EnableMenuItem(static_cast<HMENU>(msg.WParam), kDeleteCommand,
                 MF_BYCOMMAND | (HasDeleteTarget() ? MF_ENABLED : MF_GRAYED));
}

// Deletes the selected group or item once the user says Yes (No is the
// default button: a reflex Enter deletes nothing). The group goes when the
// Groups list was in use or its group has no item selected, as in the
// original shell; otherwise the selected item.
void ProgmanWindow::CmDelete(TMessage&) {
  if (!HasDeleteTarget()) {
    MessageBeep(0);
    return;
  }
  const int groupIndex = groupList_->GetSelIndex();
  const ProgramGroup& group = shell_.State().groups[static_cast<size_t>(groupIndex)];
  const int itemIndex = groupsInUse_ ? -1 : itemList_->GetSelIndex();
  const bool wholeGroup = itemIndex < 0 || itemIndex >= static_cast<int>(group.items.size());
  // Copies: a DDE request served while the question is open may change the groups.
  const std::string groupName = group.name;
  const std::string caption = wholeGroup ? std::string() : group.items[static_cast<size_t>(itemIndex)].caption;
  const std::string what =
      wholeGroup ? GroupDescription(group) : ItemDescription(group, group.items[static_cast<size_t>(itemIndex)]);
  const std::string question = kDeleteQuestion + what + "?";
  const bool fromGroups = groupsInUse_;
  const int answer = MessageBox(HWindow, question.c_str(), kDeleteCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  // The keyboard goes back to the list the user was in.
  SetFocus(fromGroups ? groupList_->HWindow : itemList_->HWindow);
  if (answer != IDYES) return;
  const ExecuteOutcome outcome = wholeGroup ? shell_.DeleteGroup(groupName) : shell_.DeleteItem(groupName, caption);
  // The group or item that took the deleted one's place is selected.
  if (wholeGroup) {
    FillGroups(groupIndex);
  } else {
    ShowGroupNamed(groupName, groupIndex);
    itemList_->SetSelIndex(std::min(itemIndex, itemList_->GetCount() - 1));
  }
  if (!outcome.ok) {
    const std::string text = kCannotDelete + what + ".\n" + OemToAnsi(outcome.error, '?');
    MessageBox(HWindow, text.c_str(), kProgmanTitle, MB_OK | MB_ICONEXCLAMATION);
  }
}

void ProgmanWindow::StartSelectedItem() {
  const int group = groupList_->GetSelIndex();
  const int index = itemList_->GetSelIndex();
  const auto& groups = shell_.State().groups;
  if (group < 0 || group >= static_cast<int>(groups.size())) return;
  const auto& items = groups[static_cast<size_t>(group)].items;
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  const ProgramItem& item = items[static_cast<size_t>(index)];
  ItemProgram program;
  std::string error;
  // The item starts in its own folder, where its data files lie.
  if (ResolveItemProgram(item.commandLine, program, &error) &&
      StartDetachedProgram(program.path, program.arguments, program.folder, &error))
    return;
  const std::string text = kCannotRunText + item.caption + ".\n" + OemToAnsi(error, '?');
  MessageBox(HWindow, text.c_str(), kProgmanTitle, MB_OK | MB_ICONEXCLAMATION);
}
