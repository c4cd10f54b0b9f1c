// progman's main window: the groups on the left, the items of the selected
// group on the right. It answers DDE initiates for "progman" (either name
// may be 0, meaning any) by opening a conversation of its own for each
// client, carries out their execute requests through the ProgramShell,
// shows a group when asked, and starts an item on a double-click or Enter.
// Tab moves between the lists; Enter on a group goes to its items.
// File > Delete and the Delete key delete, after the user says Yes, the
// selected group (when the Groups list was the last one in use, or the
// group has no items) or the selected item.
#pragma once

#include <string>

#include "platform/framework/list_box.h"
#include "platform/framework/static.h"
#include "platform/framework/window.h"
#include "platform/programs/progman/shell_list_box.h"
#include "platform/programs/progman/program_shell.h"

class ProgmanWindow : public TWindow {
 public:
  static constexpr int kGroupListId = 101;
  static constexpr int kItemListId = 102;
  static constexpr UINT kDeleteCommand = 201;  // File > Delete, and the Delete key in the lists

  explicit ProgmanWindow(ProgramShell& shell);

  void SetupWindow() override;
  const char* GetClassName() override { return "ProgmanWindow"; }
  void GetWindowClass(WNDCLASS& wc) override;

 protected:
  void WMDdeInitiate(TMessage& msg);
  void WMConversationEnded(TMessage& msg);
  void WMSize(TMessage& msg);
  void WMSetFocus(TMessage& msg);
  void WMDestroyShell(TMessage& msg);
  void IdGroupList(TMessage& msg);
  void IdItemList(TMessage& msg);
  void CmDelete(TMessage& msg);
  void WMInitMenuPopup(TMessage& msg);

 private:
  bool RunExecute(const std::string& text);
  void FillGroups(int selected);
  void FillItems();
  void ShowGroupNamed(const std::string& name, int otherwise);
  bool HasDeleteTarget() const;
  void StartSelectedItem();
  void Layout(int width, int height);
  int GroupListNeeds() const;

  ProgramShell& shell_;
  TStatic* groupsLabel_;
  TStatic* itemsLabel_;
  ShellListBox* groupList_;
  ShellListBox* itemList_;
  bool groupsInUse_ = false;  // the Groups list had the focus last: Delete acts on the group

  DECLARE_MESSAGE_TABLE(ProgmanWindow)
};
