// The accessible tree of a program, read from its windows through the
// platform's public calls (accessibility_host.h): what each node is, its
// name, states, place and parts. No GLib and no ATK here: the bridge
// (bridge_objects.cpp) puts ATK objects on these nodes, and the tests read
// them straight from a headless window tree.
//
//   the application        its visible top-level windows
//   a top-level window     frame, dialog (owned popup) or alert (a message
//                          box says so through WM_GETOBJECT): its menu bar,
//                          then its child windows
//   a child window         by class and style: push button, check box,
//                          label (STATIC), text (EDIT), list (LISTBOX, its
//                          rows as children), panel (a captioned child,
//                          named by its caption), or a plain filler
//   a menu                 its items; an item with a popup is a menu
//   a described window     what it said in answer to WM_GETOBJECT
//                          (accessible_description.h): a role, a name,
//                          states, and elements after its child windows
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility/accessibility_host.h"
#include "platform/user/accessible_description.h"

namespace a11y {

enum class Role : std::uint8_t {
  Application,
  Frame,
  Dialog,
  Alert,
  Panel,
  Filler,
  Label,
  PushButton,
  CheckBox,
  RadioButton,
  Text,
  PasswordText,
  List,
  ListItem,
  MenuBar,
  Menu,
  MenuItem,
  Separator,
  Calendar,
  Cell,
  Document,
  Link,
};

// The role's name as AT-SPI spells it ("push button"), for messages and tests.
const char* RoleName(Role role);

enum State : std::uint32_t {
  kEnabled = 1u << 0,  // enabled and sensitive: it and the windows around it take input
  kFocusable = 1u << 1,
  kFocused = 1u << 2,
  kSelectable = 1u << 3,
  kSelected = 1u << 4,
  kVisible = 1u << 5,  // it is meant to be seen (WS_VISIBLE)
  kShowing = 1u << 6,  // and it is on the screen (its parents shown, not minimised)
  kModal = 1u << 7,
  kActive = 1u << 8,
  kEditable = 1u << 9,
  kSingleLine = 1u << 10,
  kMultiLine = 1u << 11,
  kDefault = 1u << 12,
  kManagesDescendants = 1u << 13,
  kChecked = 1u << 14,
  kIconified = 1u << 15,
  kReadOnly = 1u << 16,
};

// Which node: a window, its menu bar, a menu item, a list row or an
// element a window described.
struct NodeRef {
  enum class Kind : std::uint8_t { Window, MenuBar, MenuItem, ListRow, Element };
  Kind kind = Kind::Window;
  HWND hwnd = 0;   // the window it belongs to
  HMENU menu = 0;  // MenuItem: the menu that holds it
  int index = -1;  // MenuItem: its position; ListRow: the row; Element: the element
  auto operator<=>(const NodeRef&) const = default;

  static NodeRef Window(HWND h) { return {Kind::Window, h, 0, -1}; }
  static NodeRef MenuBar(HWND h) { return {Kind::MenuBar, h, 0, -1}; }
  static NodeRef MenuItem(HWND h, HMENU m, int i) { return {Kind::MenuItem, h, m, i}; }
  static NodeRef ListRow(HWND h, int i) { return {Kind::ListRow, h, 0, i}; }
  static NodeRef Element(HWND h, int i) { return {Kind::Element, h, 0, i}; }
};

struct NodeInfo {
  Role role = Role::Filler;
  std::string name;         // UTF-8
  std::uint32_t states = 0;
  RECT screen{};            // on the screen
  std::string action;       // the one action's name, empty for none
  std::string keyBinding;   // of a menu item: the key shown beside it
};

class WindowModel {
 public:
  explicit WindowModel(const AccessibilityHost& host) : host_(host) {}

  // The program's visible top-level windows, in the order they were made.
  std::vector<HWND> TopLevels() const;
  bool Exists(const NodeRef& node) const;
  NodeInfo Describe(const NodeRef& node) const;
  std::vector<NodeRef> Children(const NodeRef& node) const;
  // The node that holds this one; nullopt for a top-level window (the
  // application holds it) and for a node that no longer exists.
  std::optional<NodeRef> Parent(const NodeRef& node) const;

  // The text a client reads through the text interface, UTF-8: an edit's
  // text, a label's, a document's. A password field gives one mark for
  // each of its characters, as it draws them.
  std::string Text(const NodeRef& node) const;
  // What an edit a client makes starts from: Text, but a password field's
  // own characters. Never handed to a client.
  std::string EditText(const NodeRef& node) const;
  // An edit's caret and selection, in characters.
  struct Selection {
    int start = 0, end = 0;
  };
  Selection TextSelection(const NodeRef& node) const;
  bool SetText(const NodeRef& node, const std::string& utf8) const;
  bool SetTextSelection(const NodeRef& node, int start, int end) const;

  // Does the node's action as a user would: a button or menu item chosen,
  // a row clicked, an element's action asked of its window. Posted, so that
  // it runs in the program's own loop (it may open a modal dialog). False
  // when the node has no action or takes no input now.
  bool DoAction(const NodeRef& node) const;
  // Moves the keyboard focus to a window (its top-level window activated).
  bool GrabFocus(const NodeRef& node) const;
  // A list's highlighted row, or -1.
  int SelectedRow(HWND list) const;
  int RowCount(HWND list) const;

  // What a window says of itself through WM_GETOBJECT; nullopt when it
  // answers nothing (DefWindowProc).
  std::optional<AccessibleDescription> DescriptionOf(HWND hwnd) const;
  std::string ClassOf(HWND hwnd) const;

 private:
  NodeInfo DescribeWindow(HWND hwnd) const;
  NodeInfo DescribeMenuItem(const NodeRef& node) const;
  NodeInfo DescribeRow(const NodeRef& node) const;
  NodeInfo DescribeElement(const NodeRef& node) const;
  Role WindowRole(HWND hwnd, const std::optional<AccessibleDescription>& description) const;
  std::string WindowText(HWND hwnd) const;  // UTF-8
  std::string LabelFor(HWND hwnd) const;    // the static that names a field
  std::string RowText(HWND list, int row) const;
  std::uint32_t WindowStates(HWND hwnd, Role role) const;
  RECT ScreenRect(HWND hwnd) const;
  RECT ClientToScreenRect(HWND hwnd, RECT r) const;
  RECT MenuBarRect(HWND hwnd) const;
  std::optional<NodeRef> MenuItemHolding(HWND hwnd, HMENU menu, HMENU sub) const;
  bool TakesInput(HWND hwnd) const;

  const AccessibilityHost& host_;
};

// "&Add" as it is read: "Add" (a doubled & stays one).
std::string WithoutMnemonic(const std::string& text);

}  // namespace a11y
