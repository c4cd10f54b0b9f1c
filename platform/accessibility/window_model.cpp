/*
 * Presents a program's windows, menus, list rows and self-described elements as one accessible
 * tree, reading them through host_. A NodeRef names a place in it by window handle, with a menu or
 * an index where needed. Describe, Children and Parent ask the live windows again at each call, so
 * a reference can go stale, and Exists tells whether it still points at something. What a window
 * answers to WM_GETOBJECT is laid over what its class and style suggest. Names and text leave as
 * UTF-8. Changes go back as window messages, and DoAction first asks Describe whether the node can
 * act.
 */
#include "platform/accessibility/window_model.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <vector>

#include "platform/user/constants.h"
#include "platform/user/messages.h"
#include "platform/user/user.h"

namespace a11y {

namespace {

struct RoleNameRow {
  Role role;
  const char* name;
};
// The roles' names as AT-SPI spells them.
constexpr RoleNameRow kRoleNames[] = {
    {Role::Application, "application"}, {Role::Frame, "frame"},
    {Role::Dialog, "dialog"},           {Role::Alert, "alert"},
    {Role::Panel, "panel"},             {Role::Filler, "filler"},
    {Role::Label, "label"},             {Role::PushButton, "push button"},
    {Role::CheckBox, "check box"},      {Role::RadioButton, "radio button"},
    {Role::Text, "text"},               {Role::PasswordText, "password text"},
    {Role::List, "list"},               {Role::ListItem, "list item"},
    {Role::MenuBar, "menu bar"},        {Role::Menu, "menu"},
    {Role::MenuItem, "menu item"},      {Role::Separator, "separator"},
    {Role::Calendar, "calendar"},       {Role::Cell, "table cell"},
    {Role::Document, "document text"},  {Role::Link, "link"},
};

// The window classes of the platform's standard parts.
constexpr const char* kDialogClass = "#32770";
// Children leaves windows of this class out, since menus are reached through the menu bar instead.
constexpr const char* kPopupMenuClass = "#32768";
constexpr int kMenuBarHeight = 18;  // user.h's fixed metric

// What a password field draws for each character (the platform's edit has
// no other mark to ask for).
constexpr char kPasswordMark = '*';

// The characters of UTF-8 text: the bytes that begin one.
std::size_t CodePoints(const std::string& utf8) {
  // Bytes of the form 10xxxxxx continue a character and are not counted. "sëcret" has seven bytes,
  // of which 0xAB is such a one, so the result is 6.
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

struct DescribedRole {
  AccessibleRole described;
  Role role;
};
constexpr DescribedRole kDescribedRoles[] = {
    {AccessibleRole::Alert, Role::Alert},       {AccessibleRole::Calendar, Role::Calendar},
    {AccessibleRole::Cell, Role::Cell},         {AccessibleRole::Document, Role::Document},
    {AccessibleRole::Label, Role::Label},       {AccessibleRole::Link, Role::Link},
    {AccessibleRole::Panel, Role::Panel},
};

// A described role without a row in the table leaves the caller's own guess standing.
Role FromDescribed(AccessibleRole r, Role otherwise) {
  for (const DescribedRole& row : kDescribedRoles)
    if (row.described == r) return row.role;
  return otherwise;
}

struct DescribedState {
  DWORD described;
  std::uint32_t states;
};
// ACCESSIBLE_STATE_UNAVAILABLE is not in the table because it takes a state away: the callers
// clear kEnabled for it themselves.
constexpr DescribedState kDescribedStates[] = {
    {ACCESSIBLE_STATE_SELECTED, kSelected},
    {ACCESSIBLE_STATE_FOCUSED, kFocused},
    {ACCESSIBLE_STATE_FOCUSABLE, kFocusable},
    {ACCESSIBLE_STATE_SELECTABLE, kSelectable},
};

std::uint32_t FromDescribedStates(DWORD described) {
  std::uint32_t states = 0;
  for (const DescribedState& row : kDescribedStates)
    if (described & row.described) states |= row.states;
  return states;
}

// Window class names do not depend on case. The lengths are compared first, which also keeps b[i]
// within its string.
bool SameClass(const std::string& a, const char* b) {
  if (a.size() != std::char_traits<char>::length(b)) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The ends are exclusive, so ranges that only touch do not overlap: for 0-10 and 10-20, 10 < 10 is
// false.
bool Overlap(long a0, long a1, long b0, long b1) { return std::max(a0, b0) < std::min(a1, b1); }

}  // namespace

const char* RoleName(Role role) {
  for (const RoleNameRow& row : kRoleNames)
    if (row.role == role) return row.name;
  return "unknown";
}

// "&Save" becomes "Save" and "A && B" becomes "A & B". A single '&' at the very end is dropped.
std::string WithoutMnemonic(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // The extra step skips the second '&', which would otherwise be taken as the start of
      // another mnemonic.
      if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Hidden windows are left out, so the index of a window moves when one made before it is shown or
// hidden.
std::vector<HWND> WindowModel::TopLevels() const {
  std::vector<HWND> tops;
  for (HWND h = host_.getTopWindow(0); h; h = host_.getWindow(h, GW_HWNDNEXT))
    if (host_.isWindowVisible(h)) tops.push_back(h);
  // z-order changes with every activation; the order they were made in does
  // not (handles grow), so a client's index of a window stays put.
  std::sort(tops.begin(), tops.end());
  return tops;
}

std::string WindowModel::ClassOf(HWND hwnd) const {
  char name[64] = {};
  const int n = host_.getClassName(hwnd, name, sizeof name);
  // A failed call gives an empty name, which matches none of the classes compared here.
  return std::string(name, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string WindowModel::WindowText(HWND hwnd) const {
  const int length = host_.getWindowTextLength(hwnd);
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  // The count this call returns is used rather than the length asked for before it, so the string
  // holds only what was really copied.
  const int got = host_.getWindowText(hwnd, buffer.data(), static_cast<int>(buffer.size()));
  return host_.utf8FromAnsi(std::string_view(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0));
}

std::optional<AccessibleDescription> WindowModel::DescriptionOf(HWND hwnd) const {
  AccessibleDescription description;
  // The window fills in the description through the pointer in lParam. The message has to be sent,
  // not posted, because the structure lives on this stack. An answer of zero means the window
  // describes nothing.
  if (!host_.sendMessage(hwnd, WM_GETOBJECT, 0, host_.ptrToLParam(&description))) return std::nullopt;
  return description;
}

// Only handles and bounds are checked. If a row is inserted above, the same reference still exists
// but names another row.
bool WindowModel::Exists(const NodeRef& node) const {
  if (!host_.isWindow(node.hwnd)) return false;
  switch (node.kind) {
    case NodeRef::Kind::Window: return true;
    case NodeRef::Kind::MenuBar: return host_.getMenu(node.hwnd) != 0;
    case NodeRef::Kind::MenuItem: return node.index >= 0 && node.index < host_.getMenuItemCount(node.menu);
    case NodeRef::Kind::ListRow: return node.index >= 0 && node.index < RowCount(node.hwnd);
    case NodeRef::Kind::Element: {
      const auto d = DescriptionOf(node.hwnd);
      return d && node.index >= 0 && node.index < static_cast<int>(d->elements.size());
    }
  }
  return false;
}

// Class and style give a first guess and the window's own description has the last word. A child
// of an unrecognised class without a caption stays a Filler.
Role WindowModel::WindowRole(HWND hwnd, const std::optional<AccessibleDescription>& description) const {
  const DWORD style = static_cast<DWORD>(host_.getWindowLong(hwnd, GWL_STYLE));
  Role role = Role::Filler;
  const std::string cls = ClassOf(hwnd);
  if (!(style & WS_CHILD)) {
    const bool owned = host_.getWindow(hwnd, GW_OWNER) != 0;
    // An owned popup counts as a dialog whatever its class is; an owned window without WS_POPUP
    // stays a frame.
    role = SameClass(cls, kDialogClass) || (owned && (style & WS_POPUP)) ? Role::Dialog : Role::Frame;
  } else if (SameClass(cls, "BUTTON")) {
    // The low four bits hold one button kind as a number, not as separate flags, so they are
    // compared whole.
    switch (style & 0x0F) {
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX: role = Role::CheckBox; break;
      case BS_RADIOBUTTON: role = Role::RadioButton; break;
      case BS_GROUPBOX: role = Role::Panel; break;
      default: role = Role::PushButton; break;
    }
  } else if (SameClass(cls, "EDIT")) {
    role = (style & ES_PASSWORD) ? Role::PasswordText : Role::Text;
  } else if (SameClass(cls, "STATIC")) {
    role = Role::Label;
  } else if (SameClass(cls, "LISTBOX")) {
    role = Role::List;
  } else if ((style & WS_CAPTION) == WS_CAPTION) {
    // WS_CAPTION is made of two bits, one of them WS_BORDER, so the condition compares the whole
    // mask. A child with just a border does not get here.
    role = Role::Panel;  // a captioned child: the platform draws its title bar
  }
  if (description) role = FromDescribed(description->role, role);
  return role;
}

// A window takes input only if it and its parents, up to and including its top-level window, are
// enabled.
bool WindowModel::TakesInput(HWND hwnd) const {
  for (HWND h = hwnd; h; h = host_.getParent(h)) {
    if (!host_.isWindowEnabled(h)) return false;
    // Stops at the top-level window because the parent of an owned popup is its owner. Going on
    // would make a modal dialog look disabled, as its owner is disabled while it runs.
    if (!(static_cast<DWORD>(host_.getWindowLong(h, GWL_STYLE)) & WS_CHILD)) break;
  }
  return true;
}

// The role is passed in because it decides which control states apply. Callers that want only the
// common bits pass Role::Frame, Role::List or Role::Filler and mask the result.
std::uint32_t WindowModel::WindowStates(HWND hwnd, Role role) const {
  const DWORD style = static_cast<DWORD>(host_.getWindowLong(hwnd, GWL_STYLE));
  std::uint32_t states = 0;
  if (TakesInput(hwnd)) states |= kEnabled;
  // kVisible is the window's own style bit, while kShowing below also needs its parents to be
  // visible and the top-level window not to be minimised. A child of a hidden pane has the first
  // without the second.
  if (style & WS_VISIBLE) states |= kVisible;
  HWND top = hwnd;
  while (static_cast<DWORD>(host_.getWindowLong(top, GWL_STYLE)) & WS_CHILD) {
    const HWND parent = host_.getParent(top);
    if (!parent) break;
    top = parent;
  }
  const bool iconic = host_.isIconic(top);
  if (host_.isWindowVisible(hwnd) && !iconic) states |= kShowing;
  // Only the minimised window itself is marked; its children merely lose kShowing.
  if (hwnd == top && iconic) states |= kIconified;
  if (host_.getFocus() == hwnd) states |= kFocused;
  switch (role) {
    case Role::Frame:
    case Role::Dialog:
    case Role::Alert: {
      if (host_.getActiveWindow() == hwnd) states |= kActive;
      // A modal loop disables the owner while its dialog runs.
      const HWND owner = host_.getWindow(hwnd, GW_OWNER);
      if (role != Role::Frame && owner && !host_.isWindowEnabled(owner)) states |= kModal;
      break;
    }
    case Role::PushButton:
    case Role::CheckBox:
    case Role::RadioButton:
      states |= kFocusable;
      if ((style & 0x0F) == BS_DEFPUSHBUTTON) states |= kDefault;
      // Push buttons are not asked, having no check mark. Any nonzero answer counts as checked.
      if (role != Role::PushButton && host_.sendMessage(hwnd, BM_GETCHECK, 0, 0)) states |= kChecked;
      break;
    case Role::Text:
    case Role::PasswordText:
      states |= kFocusable | kSingleLine;
      if (style & ES_READONLY) states |= kReadOnly;
      else states |= kEditable;
      break;
    case Role::List: states |= kFocusable | kManagesDescendants; break;
    default:
      if (style & WS_TABSTOP) states |= kFocusable;
      break;
  }
  return states;
}

RECT WindowModel::ScreenRect(HWND hwnd) const {
  // Zeroed first, so the result is an empty rectangle if the window cannot be measured.
  RECT r{};
  host_.getWindowRect(hwnd, &r);
  return r;
}

RECT WindowModel::ClientToScreenRect(HWND hwnd, RECT r) const {
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  host_.clientToScreen(hwnd, &a);
  host_.clientToScreen(hwnd, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

// The bar lies outside the client area, directly above it and equally wide. With the client's top
// at y 118 on the screen, the bar runs from 100 to 118.
RECT WindowModel::MenuBarRect(HWND hwnd) const {
  RECT client{};
  host_.getClientRect(hwnd, &client);
  RECT r = ClientToScreenRect(hwnd, client);
  return RECT{r.left, r.top - kMenuBarHeight, r.right, r.top};
}

// Edits and lists take their names from here, because an edit's own text is its content and not a
// caption.
std::string WindowModel::LabelFor(HWND hwnd) const {
  // The static text nearest above the field (overlapping its columns) or to
  // its left on the same line: how a dialog of the period labels its fields.
  const HWND parent = host_.getParent(hwnd);
  if (!parent) return {};
  const RECT field = ScreenRect(hwnd);
  HWND best = 0;
  long bestDistance = LONG_MAX;
  for (HWND h = host_.getWindow(parent, GW_CHILD); h; h = host_.getWindow(h, GW_HWNDNEXT)) {
    if (h == hwnd || !SameClass(ClassOf(h), "STATIC") || !host_.isWindowVisible(h)) continue;
    const RECT r = ScreenRect(h);
    // Stays at LONG_MAX for a static that is neither above nor to the left, and the strict
    // comparison below then never picks it. A label ending at 26 above a field starting at 28 is 2
    // away and beats one 10 to its left.
    long distance = LONG_MAX;
    if (r.bottom <= field.top + 2 && Overlap(r.left, r.right, field.left, field.right))
      distance = field.top - r.bottom;
    else if (r.right <= field.left + 2 && Overlap(r.top, r.bottom, field.top, field.bottom))
      distance = field.left - r.right;
    // Of two labels equally near, the one met first in z-order is kept.
    if (distance >= 0 && distance < bestDistance) {
      bestDistance = distance;
      best = h;
    }
  }
  // A label that was found ends the search even if its text is empty; the pane's caption is not
  // tried then.
  if (best) return WithoutMnemonic(WindowText(best));
  // A field alone in a captioned pane is named by the pane.
  const DWORD parentStyle = static_cast<DWORD>(host_.getWindowLong(parent, GWL_STYLE));
  if ((parentStyle & WS_CHILD) && (parentStyle & WS_CAPTION) == WS_CAPTION) return WindowText(parent);
  return {};
}

// The role is settled first, since both the states and the source of the name depend on it. The
// window's description is applied at the end, so that it overrides what was worked out.
NodeInfo WindowModel::DescribeWindow(HWND hwnd) const {
  const auto description = DescriptionOf(hwnd);
  NodeInfo info;
  info.role = WindowRole(hwnd, description);
  info.states = WindowStates(hwnd, info.role);
  info.screen = ScreenRect(hwnd);
  switch (info.role) {
    case Role::Text:
    case Role::PasswordText:
    case Role::List: info.name = LabelFor(hwnd); break;
    case Role::Label: {
      const DWORD style = static_cast<DWORD>(host_.getWindowLong(hwnd, GWL_STYLE));
      // With SS_NOPREFIX the control draws '&' as an ordinary character, so it belongs to the
      // name.
      info.name = (style & SS_NOPREFIX) ? WindowText(hwnd) : WithoutMnemonic(WindowText(hwnd));
      break;
    }
    case Role::PushButton:
    case Role::CheckBox:
    case Role::RadioButton:
      info.name = WithoutMnemonic(WindowText(hwnd));
      // A node without an action is refused by DoAction, so this is also what makes a button
      // clickable.
      info.action = "click";
      break;
    default: info.name = WindowText(hwnd); break;
  }
  if (description) {
    // An empty described name keeps the one found from the window.
    if (!description->name.empty()) info.name = host_.utf8FromAnsi(description->name);
    // Described states are only added to those worked out above. The one exception is unavailable,
    // which clears kEnabled.
    info.states |= FromDescribedStates(description->states);
    if (description->states & ACCESSIBLE_STATE_UNAVAILABLE) info.states &= ~kEnabled;
  }
  return info;
}

NodeInfo WindowModel::DescribeMenuItem(const NodeRef& node) const {
  NodeInfo info;
  const UINT state = host_.getMenuState(node.menu, static_cast<UINT>(node.index), MF_BYPOSITION);
  char text[256] = {};
  const int n = host_.getMenuString(node.menu, static_cast<UINT>(node.index), text, sizeof text, MF_BYPOSITION);
  std::string label(text, n > 0 ? static_cast<std::size_t>(n) : 0);
  // Split before the mnemonic is removed, so an '&' in the key part is kept. "&Open\tCtrl+O" gives
  // the name "Open" and the key "Ctrl+O".
  if (const auto tab = label.find('\t'); tab != std::string::npos) {
    info.keyBinding = host_.utf8FromAnsi(label.substr(tab + 1));
    label.resize(tab);
  }
  info.name = host_.utf8FromAnsi(WithoutMnemonic(label));
  // 0xFFFF is the answer for an item that does not exist. All its bits are set, so without this
  // check such an item would look like a separator, grayed and checked at once.
  if (state != 0xFFFF && (state & MF_SEPARATOR)) info.role = Role::Separator;
  else if (host_.getSubMenu(node.menu, node.index)) info.role = Role::Menu;
  else info.role = Role::MenuItem;
  // An item has no window of its own. It takes kShowing and kVisible from the window that owns the
  // menu, and it can be enabled only while that window is.
  const std::uint32_t windowStates = WindowStates(node.hwnd, Role::Frame);
  info.states = windowStates & (kShowing | kVisible);
  if (state != 0xFFFF && !(state & (MF_GRAYED | MF_DISABLED)) && info.role != Role::Separator &&
      (windowStates & kEnabled))
    info.states |= kEnabled;
  if (state != 0xFFFF && (state & MF_CHECKED)) info.states |= kChecked;
  info.states |= kSelectable;
  // Separators and items that open a submenu get no action, so DoAction turns them down.
  if (info.role == Role::MenuItem) info.action = "click";
  // Items are given the rectangle of the whole bar, not one of their own.
  info.screen = MenuBarRect(node.hwnd);
  return info;
}

std::string WindowModel::RowText(HWND list, int row) const {
  // LB_GETTEXT is not told the size of its buffer, so the length has to be asked for first and one
  // byte added for the nul. An error answer is negative and ends here with empty text.
  const LRESULT length = host_.sendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT got = host_.sendMessage(list, LB_GETTEXT, static_cast<WPARAM>(row), host_.ptrToLParam(buffer.data()));
  if (got <= 0) return {};
  return host_.utf8FromAnsi(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
}

int WindowModel::RowCount(HWND list) const {
  const LRESULT n = host_.sendMessage(list, LB_GETCOUNT, 0, 0);
  // The error answer is negative and becomes 0, so loops over the rows simply do nothing.
  return n > 0 ? static_cast<int>(n) : 0;
}

int WindowModel::SelectedRow(HWND list) const {
  const LRESULT row = host_.sendMessage(list, LB_GETCURSEL, 0, 0);
  // Gives -1 when nothing is selected, which equals no valid row index.
  return row >= 0 && row < RowCount(list) ? static_cast<int>(row) : -1;
}

NodeInfo WindowModel::DescribeRow(const NodeRef& node) const {
  NodeInfo info;
  info.role = Role::ListItem;
  info.name = RowText(node.hwnd, node.index);
  const std::uint32_t listStates = WindowStates(node.hwnd, Role::List);
  // A row has no window to ask, so it is enabled and visible as its list is. kShowing is decided
  // separately from its position.
  info.states = kSelectable | kFocusable | (listStates & (kEnabled | kVisible));
  RECT r{};
  host_.sendMessage(node.hwnd, LB_GETITEMRECT, static_cast<WPARAM>(node.index), host_.ptrToLParam(&r));
  RECT client{};
  host_.getClientRect(node.hwnd, &client);
  // A row scrolled out of the list is there but not on the screen.
  if ((listStates & kShowing) && r.bottom > client.top && r.top < client.bottom) info.states |= kShowing;
  // LB_GETITEMRECT answers in the list's client coordinates, which is why the test above could
  // compare it with the client area directly.
  info.screen = ClientToScreenRect(node.hwnd, r);
  if (SelectedRow(node.hwnd) == node.index) {
    info.states |= kSelected;
    // Windows gives the focus to the list as a whole, so it is passed on to the highlighted row.
    if (listStates & kFocused) info.states |= kFocused;
  }
  info.action = "click";
  return info;
}

NodeInfo WindowModel::DescribeElement(const NodeRef& node) const {
  NodeInfo info;
  const auto description = DescriptionOf(node.hwnd);
  // The description is fetched anew, and the window may list fewer elements than when the
  // reference was made. A stale index gives an empty NodeInfo.
  if (!description || node.index < 0 || node.index >= static_cast<int>(description->elements.size())) return info;
  const AccessibleElement& e = description->elements[static_cast<std::size_t>(node.index)];
  info.role = FromDescribed(e.role, Role::Filler);
  info.name = host_.utf8FromAnsi(e.name);
  const std::uint32_t windowStates = WindowStates(node.hwnd, Role::Filler);
  info.states = (windowStates & (kEnabled | kVisible | kShowing)) | FromDescribedStates(e.states);
  // Comes after the states were combined, since the window's own kEnabled was copied in just
  // before.
  if (e.states & ACCESSIBLE_STATE_UNAVAILABLE) info.states &= ~kEnabled;
  info.screen = ClientToScreenRect(node.hwnd, e.rect);
  // The window chooses this name. An element with an empty one cannot be acted on.
  info.action = host_.utf8FromAnsi(e.action);
  return info;
}

NodeInfo WindowModel::Describe(const NodeRef& node) const {
  switch (node.kind) {
    case NodeRef::Kind::Window: return DescribeWindow(node.hwnd);
    case NodeRef::Kind::MenuBar: {
      NodeInfo info;
      info.role = Role::MenuBar;
      // Passing Role::Frame is only a way to get the common states; the mask drops those that
      // belong to the frame itself.
      info.states = WindowStates(node.hwnd, Role::Frame) & (kEnabled | kShowing | kVisible);
      info.screen = MenuBarRect(node.hwnd);
      return info;
    }
    case NodeRef::Kind::MenuItem: return DescribeMenuItem(node);
    case NodeRef::Kind::ListRow: return DescribeRow(node);
    case NodeRef::Kind::Element: return DescribeElement(node);
  }
  return {};
}

// The order is what a client's child index counts in: menu bar, child windows in z-order, then the
// described elements that have no parent element.
std::vector<NodeRef> WindowModel::Children(const NodeRef& node) const {
  std::vector<NodeRef> children;
  switch (node.kind) {
    case NodeRef::Kind::Window: {
      const std::string cls = ClassOf(node.hwnd);
      // A list box has its rows as children and nothing else, hence the early break.
      if (SameClass(cls, "LISTBOX")) {
        const int n = RowCount(node.hwnd);
        for (int i = 0; i < n; ++i) children.push_back(NodeRef::ListRow(node.hwnd, i));
        break;
      }
      const DWORD style = static_cast<DWORD>(host_.getWindowLong(node.hwnd, GWL_STYLE));
      // Only top-level windows are asked for a menu: for a child window that handle's place holds
      // the control id.
      if (!(style & WS_CHILD) && host_.getMenu(node.hwnd)) children.push_back(NodeRef::MenuBar(node.hwnd));
      for (HWND h = host_.getWindow(node.hwnd, GW_CHILD); h; h = host_.getWindow(h, GW_HWNDNEXT))
        if (!SameClass(ClassOf(h), kPopupMenuClass)) children.push_back(NodeRef::Window(h));
      // The elements come as a flat list linked by parent index. With parents -1, 0, 0 the window
      // gets element 0 here, and elements 1 and 2 appear under that element.
      if (const auto d = DescriptionOf(node.hwnd))
        for (std::size_t i = 0; i < d->elements.size(); ++i)
          if (d->elements[i].parent < 0) children.push_back(NodeRef::Element(node.hwnd, static_cast<int>(i)));
      break;
    }
    case NodeRef::Kind::MenuBar: {
      const HMENU bar = host_.getMenu(node.hwnd);
      const int n = bar ? host_.getMenuItemCount(bar) : 0;
      for (int i = 0; i < n; ++i) children.push_back(NodeRef::MenuItem(node.hwnd, bar, i));
      break;
    }
    case NodeRef::Kind::MenuItem: {
      const HMENU sub = host_.getSubMenu(node.menu, node.index);
      const int n = sub ? host_.getMenuItemCount(sub) : 0;
      for (int i = 0; i < n; ++i) children.push_back(NodeRef::MenuItem(node.hwnd, sub, i));
      break;
    }
    case NodeRef::Kind::ListRow: break;
    case NodeRef::Kind::Element: {
      if (const auto d = DescriptionOf(node.hwnd))
        for (std::size_t i = 0; i < d->elements.size(); ++i)
          if (d->elements[i].parent == node.index) children.push_back(NodeRef::Element(node.hwnd, static_cast<int>(i)));
      break;
    }
  }
  return children;
}

// Searches the menu depth first for the item that opens `sub`. The window handle plays no part in
// the search; it is only stored in the reference returned.
std::optional<NodeRef> WindowModel::MenuItemHolding(HWND hwnd, HMENU menu, HMENU sub) const {
  const int n = host_.getMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    const HMENU s = host_.getSubMenu(menu, i);
    if (!s) continue;
    if (s == sub) return NodeRef::MenuItem(hwnd, menu, i);
    if (auto deeper = MenuItemHolding(hwnd, s, sub)) return deeper;
  }
  return std::nullopt;
}

std::optional<NodeRef> WindowModel::Parent(const NodeRef& node) const {
  if (!host_.isWindow(node.hwnd)) return std::nullopt;
  switch (node.kind) {
    case NodeRef::Kind::Window: {
      // Tested before getParent, which for an owned popup would return the owner and place a
      // dialog beneath another window.
      if (!(static_cast<DWORD>(host_.getWindowLong(node.hwnd, GWL_STYLE)) & WS_CHILD)) return std::nullopt;
      const HWND parent = host_.getParent(node.hwnd);
      if (!parent) return std::nullopt;
      return NodeRef::Window(parent);
    }
    case NodeRef::Kind::MenuBar: return NodeRef::Window(node.hwnd);
    case NodeRef::Kind::MenuItem: {
      const HMENU bar = host_.getMenu(node.hwnd);
      if (node.menu == bar) return NodeRef::MenuBar(node.hwnd);
      if (bar)
        if (auto holder = MenuItemHolding(node.hwnd, bar, node.menu)) return holder;
      // A menu that is no longer found under the bar still gets the bar as its parent, so a stale
      // item keeps a place in the tree.
      return NodeRef::MenuBar(node.hwnd);
    }
    case NodeRef::Kind::ListRow: return NodeRef::Window(node.hwnd);
    case NodeRef::Kind::Element: {
      const auto d = DescriptionOf(node.hwnd);
      if (!d || node.index < 0 || node.index >= static_cast<int>(d->elements.size())) return NodeRef::Window(node.hwnd);
      const int parent = d->elements[static_cast<std::size_t>(node.index)].parent;
      // A parent is accepted only if it comes earlier in the list. The index then falls at each
      // step, so a walk upwards must end: if elements 0 and 1 name each other, 1 goes to 0 and 0
      // goes to the window.
      if (parent >= 0 && parent < node.index) return NodeRef::Element(node.hwnd, parent);
      return NodeRef::Window(node.hwnd);
    }
  }
  return std::nullopt;
}

// The text a client may read: the content of an edit or document, and the name for other nodes.
std::string WindowModel::Text(const NodeRef& node) const {
  if (node.kind == NodeRef::Kind::Window) {
    if (const auto d = DescriptionOf(node.hwnd); d && d->role == AccessibleRole::Document)
      return host_.utf8FromAnsi(d->text);
    const NodeInfo info = DescribeWindow(node.hwnd);
    // One mark for each character rather than each byte, so offsets into the marks match offsets
    // into the password.
    if (info.role == Role::PasswordText) return std::string(CodePoints(WindowText(node.hwnd)), kPasswordMark);
    if (info.role == Role::Text) return WindowText(node.hwnd);
    return info.name;
  }
  return Describe(node).name;
}

// Differs from Text only for a password field, where it returns the real characters. They are
// needed to work out an edit; anything shown to a client has to come from Text.
std::string WindowModel::EditText(const NodeRef& node) const {
  if (node.kind == NodeRef::Kind::Window && DescribeWindow(node.hwnd).role == Role::PasswordText)
    return WindowText(node.hwnd);
  return Text(node);
}

WindowModel::Selection WindowModel::TextSelection(const NodeRef& node) const {
  if (node.kind != NodeRef::Kind::Window || !SameClass(ClassOf(node.hwnd), "EDIT")) return {};
  // Both ends come packed in one number, the start in the low word and the end in the high word,
  // counted in bytes.
  const DWORD sel = static_cast<DWORD>(host_.sendMessage(node.hwnd, EM_GETSEL, 0, 0));
  const int length = host_.getWindowTextLength(node.hwnd);
  std::vector<char> buffer(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
  const int got = host_.getWindowText(node.hwnd, buffer.data(), static_cast<int>(buffer.size()));
  const std::string_view text(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
  auto chars = [&](std::size_t bytes) {
    // Counts the characters before the offset, which is first limited to the text really read. In
    // UTF-8 "Zoë", byte offset 4 becomes character 3.
    return static_cast<int>(host_.charCount(text.substr(0, std::min(bytes, text.size()))));
  };
  return {chars(LOWORD(sel)), chars(HIWORD(sel))};
}

bool WindowModel::SetText(const NodeRef& node, const std::string& utf8) const {
  if (node.kind != NodeRef::Kind::Window) return false;
  const NodeInfo info = DescribeWindow(node.hwnd);
  // kEditable is missing on read-only edits and on windows that are not edits, so this also limits
  // writing to the right kind of control.
  if (!(info.states & kEditable) || !(info.states & kEnabled)) return false;
  const std::string text = host_.ansiFromUtf8(utf8);
  // Sent, not posted: the pointer is good only until `text` goes away at the end of this method.
  host_.sendMessage(node.hwnd, WM_SETTEXT, 0, host_.ptrToLParam(text.c_str()));
  return true;
}

// The reverse of TextSelection: character offsets are turned into the byte offsets the control
// works with, measured on its current text.
bool WindowModel::SetTextSelection(const NodeRef& node, int start, int end) const {
  if (node.kind != NodeRef::Kind::Window || !SameClass(ClassOf(node.hwnd), "EDIT")) return false;
  const int length = host_.getWindowTextLength(node.hwnd);
  std::vector<char> buffer(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
  const int got = host_.getWindowText(node.hwnd, buffer.data(), static_cast<int>(buffer.size()));
  const std::string_view text(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
  auto bytes = [&](int chars) {
    // Negative offsets are raised to 0 before the conversion to an unsigned size, where they would
    // become huge.
    return static_cast<WORD>(host_.bytesOfChars(text, static_cast<std::size_t>(std::max(chars, 0))));
  };
  host_.sendMessage(node.hwnd, EM_SETSEL, 0, MAKELONG(bytes(start), bytes(end)));
  return true;
}

// True means that the message was queued, not that the program has acted on it. Posting keeps the
// caller from waiting, for instance while the command runs a dialog.
bool WindowModel::DoAction(const NodeRef& node) const {
  const NodeInfo info = Describe(node);
  if (info.action.empty() || !(info.states & kEnabled)) return false;
  switch (node.kind) {
    case NodeRef::Kind::Window: {
      // What a button sends its parent when it is clicked.
      const HWND parent = host_.getParent(node.hwnd);
      const WORD id = static_cast<WORD>(host_.getWindowLong(node.hwnd, GWL_ID));
      if (!parent) return false;
      return host_.postMessage(parent, WM_COMMAND, id, MAKELONG(static_cast<WORD>(node.hwnd), BN_CLICKED)) != 0;
    }
    case NodeRef::Kind::MenuItem: {
      // What choosing the item does.
      const UINT id = host_.getMenuItemID(node.menu, node.index);
      // An item that opens a submenu has no command id of its own and answers 0xFFFF.
      if (id == 0xFFFF) return false;
      return host_.postMessage(node.hwnd, WM_COMMAND, static_cast<WPARAM>(id), 0) != 0;
    }
    case NodeRef::Kind::ListRow: {
      // A click on the row: scrolled into view first, so that the press
      // lands on it.
      RECT client{}, r{};
      host_.getClientRect(node.hwnd, &client);
      host_.sendMessage(node.hwnd, LB_GETITEMRECT, static_cast<WPARAM>(node.index), host_.ptrToLParam(&r));
      // A row that is only partly in view is scrolled too. Its rectangle must then be read again,
      // since the old one gives the position before scrolling.
      if (r.top < client.top || r.bottom > client.bottom) {
        host_.sendMessage(node.hwnd, LB_SETTOPINDEX, static_cast<WPARAM>(node.index), 0);
        host_.sendMessage(node.hwnd, LB_GETITEMRECT, static_cast<WPARAM>(node.index), host_.ptrToLParam(&r));
      }
      // The middle of the row in client coordinates: a row from (0, 32) to (148, 48) is pressed at
      // (74, 40).
      const LPARAM at = MAKELONG(static_cast<WORD>((r.left + r.right) / 2), static_cast<WORD>((r.top + r.bottom) / 2));
      // The press is queued before the release, so the list sees a complete click and selects the
      // row in its own way.
      host_.postMessage(node.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
      host_.postMessage(node.hwnd, WM_LBUTTONUP, 0, at);
      return true;
    }
    case NodeRef::Kind::Element:
      // Only the index is passed on; the window that described the element carries out its action.
      return host_.postMessage(node.hwnd, WM_ACCESSIBLEACTION, static_cast<WPARAM>(node.index), 0) != 0;
    case NodeRef::Kind::MenuBar: return false;
  }
  return false;
}

bool WindowModel::GrabFocus(const NodeRef& node) const {
  if (node.kind != NodeRef::Kind::Window || !TakesInput(node.hwnd)) return false;
  HWND top = node.hwnd;
  while (static_cast<DWORD>(host_.getWindowLong(top, GWL_STYLE)) & WS_CHILD) top = host_.getParent(top);
  // Activating comes first because it can move the focus itself; done afterwards it could take the
  // focus away from the control again.
  if (top && host_.getActiveWindow() != top) host_.setActiveWindow(top);
  host_.setFocus(node.hwnd);
  // Read back instead of assumed, as a window may pass the focus on while it is being given it.
  return host_.getFocus() == node.hwnd;
}

}  // namespace a11y
