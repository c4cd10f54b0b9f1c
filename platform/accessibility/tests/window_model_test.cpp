// The accessible tree built from a headless window tree, in this process:
// roles, names and states as a screen reader gets them, and the ATK
// objects over them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/accessibility/accessibility_loader.h"
#include "platform/accessibility/bridge.h"
#include "platform/accessibility/window_model.h"
#include "platform/testing/parent_window.h"
#include "platform/testing/testing.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/menus/menus.h"

namespace {

using a11y::NodeRef;
using a11y::Role;

// Each test gets a frame with a menu bar and five child windows. The order they are made in
// matters: tests reach them by index, with the menu bar as child 0.
class WindowModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToHeadless();
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    // The tab splits the item's name from its key, and the id 10 is what the action test later
    // expects to be told.
    AppendMenu(file, MF_STRING, 10, "&Open\tCtrl+O");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING | MF_GRAYED, 11, "E&xit");
    // With MF_POPUP the id argument carries the handle of the submenu instead of a command id.
    AppendMenu(bar, MF_POPUP, static_cast<UINT>(file), "&File");
    top = MakeParent(400, 300, bar);
    SetWindowText(top, "Notes");
    button = MakeChild("BUTTON", "&Save", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 200, 80, 24, top, 1);
    label = MakeChild("STATIC", "&Name:", WS_CHILD | WS_VISIBLE, 10, 10, 100, 16, top, 2);
    // The label covers y 10 to 26 and this field starts at 28 in the same columns, so the label is
    // the nearest static text above it and gives the field its name.
    edit = MakeChild("EDIT", "Anna", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 28, 200, 20, top, 3);
    list = MakeChild("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 220, 60, 150, 100, top, 4);
    // A window of the program's own class with a caption the platform draws.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "NotesPane";
    RegisterClass(&wc);
    pane = CreateWindow("NotesPane", "Week", WS_CHILD | WS_VISIBLE | WS_CAPTION, 250, 200, 100, 60, top, 0, 0, nullptr);
    for (const char* row : {"one", "two", "three"})
      SendMessage(list, LB_ADDSTRING, 0, PtrToLParam(row));
    PumpMessages();
  }

  // Declared before the model, which is initialised from it: members are built in the order they
  // are declared.
  AccessibilityHost host = PlatformAccessibilityHost("notes");
  a11y::WindowModel model{host};
  HWND top = 0, button = 0, label = 0, edit = 0, list = 0, pane = 0;
};

// The handle is held by address, pointing at the fixture's own field. Only the bits of mustHave
// are checked, so further states do not fail a row.
struct Expected {
  const char* what;
  HWND* hwnd;
  Role role;
  const char* name;
  std::uint32_t mustHave;
};

TEST_F(WindowModelTest, EachClassHasItsRoleNameAndStates) {
  const Expected cases[] = {
      {"top-level window", &top, Role::Frame, "Notes", a11y::kEnabled | a11y::kShowing | a11y::kActive},
      {"push button", &button, Role::PushButton, "Save", a11y::kFocusable | a11y::kDefault | a11y::kEnabled},
      {"static text", &label, Role::Label, "Name:", a11y::kVisible},
      {"edit (named by the label above)", &edit, Role::Text, "Name:", a11y::kEditable | a11y::kSingleLine},
      {"list box", &list, Role::List, "", a11y::kFocusable | a11y::kManagesDescendants},
      {"captioned child", &pane, Role::Panel, "Week", a11y::kShowing},
  };
  for (const Expected& e : cases) {
    const a11y::NodeInfo info = model.Describe(NodeRef::Window(*e.hwnd));
    // Compared by name rather than by enum value, so that a failure prints roles a reader can
    // recognise.
    EXPECT_EQ(a11y::RoleName(info.role), std::string(a11y::RoleName(e.role))) << e.what;
    EXPECT_EQ(info.name, e.name) << e.what;
    EXPECT_EQ(info.states & e.mustHave, e.mustHave) << e.what << ": states " << std::hex << info.states;
  }
}

TEST_F(WindowModelTest, FocusEnablingAndVisibilityShowInTheStates) {
  SetFocus(edit);
  EXPECT_TRUE(model.Describe(NodeRef::Window(edit)).states & a11y::kFocused);
  EXPECT_FALSE(model.Describe(NodeRef::Window(button)).states & a11y::kFocused);
  // Only the frame is disabled here. The button's own window remains enabled, and the state has to
  // come from walking up its parents.
  EnableWindow(top, FALSE);
  EXPECT_FALSE(model.Describe(NodeRef::Window(button)).states & a11y::kEnabled) << "a disabled parent's child";
  EnableWindow(top, TRUE);
  ShowWindow(label, SW_HIDE);
  EXPECT_FALSE(model.Describe(NodeRef::Window(label)).states & (a11y::kShowing | a11y::kVisible));
}

TEST_F(WindowModelTest, TheFrameHoldsItsMenuBarThenItsChildren) {
  const auto children = model.Children(NodeRef::Window(top));
  // The menu bar and the five child windows: button, label, edit, list and pane.
  ASSERT_EQ(children.size(), 6u);
  EXPECT_EQ(children[0], NodeRef::MenuBar(top));
  EXPECT_EQ(children[1], NodeRef::Window(button));
  const auto menus = model.Children(children[0]);
  ASSERT_EQ(menus.size(), 1u);
  const a11y::NodeInfo file = model.Describe(menus[0]);
  EXPECT_EQ(file.role, Role::Menu);
  EXPECT_EQ(file.name, "File");
  const auto items = model.Children(menus[0]);
  ASSERT_EQ(items.size(), 3u);
  const a11y::NodeInfo open = model.Describe(items[0]);
  EXPECT_EQ(open.name, "Open");
  EXPECT_EQ(open.keyBinding, "Ctrl+O");
  EXPECT_TRUE(open.states & a11y::kEnabled);
  EXPECT_EQ(model.Describe(items[1]).role, Role::Separator);
  EXPECT_FALSE(model.Describe(items[2]).states & a11y::kEnabled) << "a grayed item";
  EXPECT_EQ(model.Parent(items[2]), menus[0]);
  EXPECT_EQ(model.Parent(menus[0]), NodeRef::MenuBar(top));
  // The application object is no window, so the model ends at the frame; the ATK test below finds
  // that object above it.
  EXPECT_FALSE(model.Parent(NodeRef::Window(top)).has_value());
}

TEST_F(WindowModelTest, ListRowsAreItemsWithTheHighlightSelected) {
  const auto rows = model.Children(NodeRef::Window(list));
  ASSERT_EQ(rows.size(), 3u);
  SendMessage(list, LB_SETCURSEL, 1, 0);
  // The highlight alone makes a row selected. It counts as focused only while the list has the
  // keyboard focus, hence both steps before reading the rows.
  SetFocus(list);
  const std::vector<std::string> names = {"one", "two", "three"};
  for (int i = 0; i < 3; ++i) {
    const a11y::NodeInfo row = model.Describe(rows[static_cast<std::size_t>(i)]);
    EXPECT_EQ(row.role, Role::ListItem) << i;
    EXPECT_EQ(row.name, names[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ((row.states & a11y::kSelected) != 0, i == 1) << i;
    EXPECT_EQ((row.states & a11y::kFocused) != 0, i == 1) << i;
  }
}

TEST_F(WindowModelTest, EditTextCaretAndSettingGoThroughTheControl) {
  const NodeRef field = NodeRef::Window(edit);
  EXPECT_EQ(model.Text(field), "Anna");
  // The offsets are bytes. "Anna" has one byte for each character, so the same numbers come back
  // as character offsets.
  SendMessage(edit, EM_SETSEL, 0, MAKELONG(1, 3));
  const auto selection = model.TextSelection(field);
  EXPECT_EQ(selection.start, 1);
  EXPECT_EQ(selection.end, 3);
  EXPECT_TRUE(model.SetText(field, "Bob"));
  char text[16] = {};
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "Bob");
  EnableWindow(edit, FALSE);
  EXPECT_FALSE(model.SetText(field, "Carl")) << "a disabled field is not written";
}

// DoAction returns once the message is in the queue. The notices are therefore looked at only
// after PumpMessages, and in the order the actions were asked for.
TEST_F(WindowModelTest, ActionsArePostedAsAUserWouldMakeThem) {
  Notices().clear();
  EXPECT_TRUE(model.DoAction(NodeRef::Window(button)));
  const auto items = model.Children(model.Children(NodeRef::MenuBar(top))[0]);
  EXPECT_TRUE(model.DoAction(items[0]));
  EXPECT_FALSE(model.DoAction(items[2])) << "a grayed item does nothing";
  PumpMessages();
  // One from the button with id 1 and one from the menu item with id 10; the grayed item must not
  // have added a third.
  ASSERT_EQ(Notices().size(), 2u);
  EXPECT_EQ(Notices()[0].id, 1);
  EXPECT_EQ(Notices()[1].id, 10);
  EXPECT_TRUE(model.DoAction(NodeRef::ListRow(list, 2)));
  PumpMessages();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2) << "the row was clicked";
}

TEST_F(WindowModelTest, AtkObjectsReadTheSameTree) {
  a11y::Bridge bridge(host);
  AtkObject* root = bridge.Root();
  EXPECT_STREQ(atk_object_get_name(root), "notes");
  ASSERT_EQ(atk_object_get_n_accessible_children(root), 1);
  AtkObject* frame = atk_object_ref_accessible_child(root, 0);
  EXPECT_EQ(atk_object_get_role(frame), ATK_ROLE_FRAME);
  EXPECT_STREQ(atk_object_get_name(frame), "Notes");
  EXPECT_TRUE(ATK_IS_WINDOW(frame));
  // Index 0 is the menu bar, so the button is 1 and, after the label, the edit is 3.
  AtkObject* save = atk_object_ref_accessible_child(frame, 1);
  EXPECT_EQ(atk_object_get_role(save), ATK_ROLE_PUSH_BUTTON);
  ASSERT_TRUE(ATK_IS_ACTION(save));
  EXPECT_STREQ(atk_action_get_name(ATK_ACTION(save), 0), "click");
  AtkObject* field = atk_object_ref_accessible_child(frame, 3);
  ASSERT_TRUE(ATK_IS_EDITABLE_TEXT(field));
  atk_editable_text_set_text_contents(ATK_EDITABLE_TEXT(field), "Zoë");
  gchar* text = atk_text_get_text(ATK_TEXT(field), 0, -1);
  EXPECT_STREQ(text, "Zoë");
  // Three characters although the text takes four bytes in UTF-8, as ATK counts characters.
  EXPECT_EQ(atk_text_get_character_count(ATK_TEXT(field)), 3);
  g_free(text);
  AtkStateSet* states = atk_object_ref_state_set(field);
  EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_EDITABLE));
  g_object_unref(states);
  DestroyWindow(edit);
  // The bridge learns of the loss from this event, passed in by hand. The reference held here
  // keeps the ATK object alive, so it can still be asked for its state.
  bridge.OnWinEvent(EVENT_OBJECT_DESTROY, edit, 0);
  states = atk_object_ref_state_set(field);
  EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_DEFUNCT)) << "an object whose window went";
  g_object_unref(states);
  // atk_object_ref_accessible_child hands its caller a reference, which has to be given back for
  // each of the three.
  for (AtkObject* o : {frame, save, field}) g_object_unref(o);
}

}  // namespace
