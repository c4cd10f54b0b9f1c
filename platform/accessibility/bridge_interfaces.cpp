// The ATK interfaces of the bridge's objects, each a thin layer over the
// window model: where a node is (AtkComponent), its action (AtkAction), its
// text (AtkText, AtkEditableText), a list's selection (AtkSelection).
#include "platform/accessibility/atk_headers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/accessibility/bridge.h"

namespace a11y {

namespace {

// Converts to true only when both pointers are set, so one test covers all the reasons TargetOf
// has for refusing.
struct Target {
  Bridge* bridge = nullptr;
  const NodeRef* node = nullptr;
  explicit operator bool() const { return bridge && node; }
};

// Nearly every function below starts here. A client can keep an object after its window has gone,
// so each call checks anew that there is a bridge, that the object is not defunct and that the
// model still finds the node. The node pointer is borrowed from the object.
Target TargetOf(gpointer object) {
  AtkObject* atk = ATK_OBJECT(object);
  Bridge* bridge = Bridge::Current();
  const NodeRef* node = NodeOf(atk);
  if (!bridge || !node || IsDefunct(atk) || !bridge->Model().Exists(*node)) return {};
  return {bridge, node};
}

// A plain cast without a check: it holds only for objects of the bridge's own types, whose
// instance begins with the AtkObject.
PlatformAccessible* Self(gpointer object) { return reinterpret_cast<PlatformAccessible*>(object); }

// ---------------------------------------------------------------- Component

RECT TopLevelRect(Bridge& bridge, NodeRef node) {
  // Climbs until the model knows no further parent. A top-level window is its own result, which
  // puts it at 0, 0 in window coordinates.
  for (auto parent = bridge.Model().Parent(node); parent; parent = bridge.Model().Parent(node)) node = *parent;
  return bridge.Model().Describe(node).screen;
}

// The results are zeroed first, so an object that is gone reports an empty rectangle. A node at
// 130, 90 to 210, 115 in a window at 100, 50 has window coordinates 30, 40 and size 80 by 25.
void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  *x = *y = *width = *height = 0;
  const Target t = TargetOf(component);
  if (!t) return;
  const RECT r = t.bridge->Model().Describe(*t.node).screen;
  RECT origin{};
  if (coords == ATK_XY_WINDOW) origin = TopLevelRect(*t.bridge, *t.node);
  // A top-level window has no parent in the model, so its origin stays 0, 0 and it gets screen
  // coordinates.
  if (coords == ATK_XY_PARENT)
    if (const auto parent = t.bridge->Model().Parent(*t.node)) origin = t.bridge->Model().Describe(*parent).screen;
  *x = r.left - origin.left;
  *y = r.top - origin.top;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
}

gboolean GrabFocus(AtkComponent* component) {
  const Target t = TargetOf(component);
  if (!t) return FALSE;
  // A row is not a window that could take the keyboard focus, so its action is done instead, the
  // same one SelectRow uses.
  if (t.node->kind == NodeRef::Kind::ListRow) return t.bridge->Model().DoAction(*t.node);
  return t.bridge->Model().GrabFocus(*t.node);
}

// GetExtents gives the component's corner in the caller's coordinates, and the difference to its
// screen corner moves the point. With the corner at 40, 30 for the caller and 300, 200 on the
// screen, the point 45, 42 becomes 305, 212.
AtkObject* RefAccessibleAtPoint(AtkComponent* component, gint x, gint y, AtkCoordType coords) {
  const Target t = TargetOf(component);
  if (!t) return nullptr;
  gint ox = 0, oy = 0, w = 0, h = 0;
  GetExtents(component, &ox, &oy, &w, &h, coords);
  const RECT mine = t.bridge->Model().Describe(*t.node).screen;
  // The point on the screen.
  const long sx = x - ox + mine.left, sy = y - oy + mine.top;
  const auto children = t.bridge->Model().Children(*t.node);
  // Searched from the last child back, so where children overlap the later one wins. Only direct
  // children are tried, and the right and bottom edges are outside, so that touching neighbours do
  // not both match.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const NodeInfo info = t.bridge->Model().Describe(*it);
    if (!(info.states & kShowing)) continue;
    if (sx >= info.screen.left && sx < info.screen.right && sy >= info.screen.top && sy < info.screen.bottom) {
      AtkObject* child = t.bridge->ObjectFor(*it);
      // ObjectFor lends its object, while ATK's caller expects to own the result; hence the extra
      // reference.
      return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
    }
  }
  return nullptr;
}

AtkLayer GetLayer(AtkComponent* component) {
  const Target t = TargetOf(component);
  if (t && t.node->kind == NodeRef::Kind::Window && !t.bridge->Model().Parent(*t.node)) return ATK_LAYER_WINDOW;
  return ATK_LAYER_WIDGET;
}

// ------------------------------------------------------------------- Action

gint ActionCount(AtkAction* action) {
  // A node has one action or none, so index 0 is the only one the functions below accept.
  const Target t = TargetOf(action);
  return t && !t.bridge->Model().Describe(*t.node).action.empty() ? 1 : 0;
}

gboolean DoAction(AtkAction* action, gint i) {
  const Target t = TargetOf(action);
  return t && i == 0 && t.bridge->Model().DoAction(*t.node);
}

// ATK does not free this string, so it is stored in the object. The pointer is good until the next
// call for the same object, which overwrites it.
const gchar* ActionName(AtkAction* action, gint i) {
  const Target t = TargetOf(action);
  if (!t || i != 0) return nullptr;
  *Self(action)->action = t.bridge->Model().Describe(*t.node).action;
  return Self(action)->action->c_str();
}

const gchar* ActionKeyBinding(AtkAction* action, gint i) {
  const Target t = TargetOf(action);
  if (!t || i != 0) return nullptr;
  *Self(action)->keyBinding = t.bridge->Model().Describe(*t.node).keyBinding;
  return Self(action)->keyBinding->c_str();
}

// --------------------------------------------------------------------- Text

std::string TextOf(gpointer object) {
  const Target t = TargetOf(object);
  return t ? t.bridge->Model().Text(*t.node) : std::string();
}

// Offsets in ATK count characters, while std::string counts bytes; all range checks below go
// through this length.
gint Length(const std::string& utf8) {
  return static_cast<gint>(g_utf8_strlen(utf8.data(), static_cast<gssize>(utf8.size())));
}

// Characters [start, end) of UTF-8 text; end -1 is the end.
gchar* Slice(const std::string& utf8, gint start, gint end) {
  const gint n = Length(utf8);
  // Out-of-range values are pulled in, not refused, and a reversed range becomes empty. For
  // "héllo", 1 to 3 covers bytes 1 to 4 and gives "él".
  if (end < 0 || end > n) end = n;
  start = std::clamp(start, 0, n);
  if (end < start) end = start;
  const gchar* from = g_utf8_offset_to_pointer(utf8.c_str(), start);
  const gchar* to = g_utf8_offset_to_pointer(utf8.c_str(), end);
  // A new string, which the receiver has to release with g_free.
  return g_strndup(from, static_cast<gsize>(to - from));
}

gchar* GetText(AtkText* text, gint start, gint end) { return Slice(TextOf(text), start, end); }

gint CharacterCount(AtkText* text) { return Length(TextOf(text)); }

gunichar CharacterAt(AtkText* text, gint offset) {
  const std::string s = TextOf(text);
  // The offset just behind the last character is valid for the caret but has no character, so it
  // gives 0.
  if (offset < 0 || offset >= Length(s)) return 0;
  return g_utf8_get_char(g_utf8_offset_to_pointer(s.c_str(), offset));
}

gint CaretOffset(AtkText* text) {
  const Target t = TargetOf(text);
  if (!t) return -1;
  // The selection's end counts as the caret, the same value that Bridge::CaretMoved announces.
  return t.bridge->Model().TextSelection(*t.node).end;
}

gboolean SetCaretOffset(AtkText* text, gint offset) {
  const Target t = TargetOf(text);
  // Placing the caret means setting an empty selection, so a selected range is given up.
  return t && t.bridge->Model().SetTextSelection(*t.node, offset, offset);
}

gint SelectionCount(AtkText* text) {
  const Target t = TargetOf(text);
  if (!t) return 0;
  const auto s = t.bridge->Model().TextSelection(*t.node);
  return s.start != s.end ? 1 : 0;
}

gchar* GetSelection(AtkText* text, gint i, gint* start, gint* end) {
  *start = *end = 0;
  const Target t = TargetOf(text);
  if (!t || i != 0) return nullptr;
  const auto s = t.bridge->Model().TextSelection(*t.node);
  // An empty selection is only a caret and counts as none; start and end stay 0. A real one may
  // run backwards, so 7 to 3 is reported as 3 to 7.
  if (s.start == s.end) return nullptr;
  *start = std::min(s.start, s.end);
  *end = std::max(s.start, s.end);
  return Slice(t.bridge->Model().Text(*t.node), *start, *end);
}

gboolean SetSelection(AtkText* text, gint i, gint start, gint end) {
  const Target t = TargetOf(text);
  return t && i == 0 && t.bridge->Model().SetTextSelection(*t.node, start, end);
}

// There is one selection at most, so adding one replaces the current range.
gboolean AddSelection(AtkText* text, gint start, gint end) { return SetSelection(text, 0, start, end); }

// Shrinks the selection to the caret at its end; the text itself stays.
gboolean RemoveSelection(AtkText* text, gint i) {
  const Target t = TargetOf(text);
  if (!t || i != 0) return FALSE;
  const int caret = t.bridge->Model().TextSelection(*t.node).end;
  return t.bridge->Model().SetTextSelection(*t.node, caret, caret);
}

// The apostrophe counts as part of a word, so "don't" is not split.
bool IsWordChar(gunichar c) { return g_unichar_isalnum(c) || c == '\''; }

// The piece of the text at `offset` for a granularity: a character, a word
// (letters and digits), or the whole text for a line, sentence or paragraph
// (the platform's edits and labels hold one line).
gchar* StringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
  const std::string s = TextOf(text);
  const gint n = Length(s);
  // The length itself is allowed, as a caret can stand behind the last character; the piece there
  // is empty for a character or a word.
  offset = std::clamp(offset, 0, n);
  *start = 0;
  *end = n;
  if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
    *start = offset;
    *end = std::min(offset + 1, n);
  } else if (granularity == ATK_TEXT_GRANULARITY_WORD) {
    auto at = [&](gint i) { return g_utf8_get_char(g_utf8_offset_to_pointer(s.c_str(), i)); };
    // Inside a word both ends grow to its borders: in "one two", offset 1 gives 0 to 3.
    gint a = offset, b = offset;
    if (a < n && IsWordChar(at(a))) {
      while (a > 0 && IsWordChar(at(a - 1))) --a;
      while (b < n && IsWordChar(at(b))) ++b;
    } else {
      while (b < n && !IsWordChar(at(b))) ++b;
      // Between words the next one is taken, without the gap: in "one two", offset 3 gives 4 to 7.
      // With no word following, both ends meet at the end of the text and the piece is empty.
      a = b;
      while (b < n && IsWordChar(at(b))) ++b;
    }
    *start = a;
    *end = b;
  }
  return Slice(s, *start, *end);
}

// Serves ATK's older call by mapping its boundaries to granularities. Both word boundaries give
// the same word, and everything not named here gives the whole text.
gchar* TextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  AtkTextGranularity g = ATK_TEXT_GRANULARITY_LINE;
  if (boundary == ATK_TEXT_BOUNDARY_CHAR) g = ATK_TEXT_GRANULARITY_CHAR;
  if (boundary == ATK_TEXT_BOUNDARY_WORD_START || boundary == ATK_TEXT_BOUNDARY_WORD_END)
    g = ATK_TEXT_GRANULARITY_WORD;
  return StringAtOffset(text, offset, g, start, end);
}

// ------------------------------------------------------------ EditableText

void SetTextContents(AtkEditableText* text, const gchar* contents) {
  const Target t = TargetOf(text);
  // A null pointer clears the text.
  if (t) t.bridge->Model().SetText(*t.node, contents ? contents : "");
}

void InsertText(AtkEditableText* text, const gchar* string, gint length, gint* position) {
  const Target t = TargetOf(text);
  if (!t || !string || !position) return;
  const std::string now = t.bridge->Model().EditText(*t.node);
  // The position counts characters while `length` counts bytes; a position outside the text moves
  // to its nearer end.
  const gint at = std::clamp(*position, 0, Length(now));
  // `length` counts bytes and comes from the client: no further than the
  // string's end, and cut back to its last whole character.
  const std::size_t bytes = length < 0 ? std::strlen(string) : strnlen(string, static_cast<std::size_t>(length));
  const gchar* end = string;
  // The result is not needed, only `end`, which stops at the first byte that does not complete a
  // character. Of "aé" with a length of 2, only "a" is inserted.
  g_utf8_validate(string, static_cast<gssize>(bytes), &end);
  const std::string piece(string, static_cast<std::size_t>(end - string));
  gchar* before = Slice(now, 0, at);
  gchar* after = Slice(now, at, -1);
  // The position moves behind the new piece only if the text was taken: "xy" put into "abcd" at 2
  // gives "abxycd" and position 4.
  if (t.bridge->Model().SetText(*t.node, std::string(before) + piece + after)) *position = at + Length(piece);
  g_free(before);
  g_free(after);
}

void DeleteText(AtkEditableText* text, gint start, gint end) {
  const Target t = TargetOf(text);
  if (!t) return;
  const std::string now = t.bridge->Model().EditText(*t.node);
  // The client's range as Slice reads it (an end of -1 or past the text is
  // its end), in order, so that the two pieces kept do not overlap.
  const gint n = Length(now);
  if (end < 0 || end > n) end = n;
  start = std::clamp(start, 0, n);
  // A reversed range is swapped here, whereas Slice would make it empty. From "abcdef", 4 to 2
  // deletes "cd" and leaves "abef".
  if (end < start) std::swap(start, end);
  gchar* before = Slice(now, 0, start);
  gchar* after = Slice(now, end, -1);
  t.bridge->Model().SetText(*t.node, std::string(before) + after);
  g_free(before);
  g_free(after);
}

// ---------------------------------------------------------------- Selection

HWND ListOf(gpointer object) {
  // A handle other than 0 also means that TargetOf found a bridge, which is why the callers may
  // use Bridge::Current() without a check once they have tested the list.
  const Target t = TargetOf(object);
  return t && t.node->kind == NodeRef::Kind::Window ? t.node->hwnd : 0;
}

// Here the index is a row number, and the row is chosen by doing its action.
gboolean SelectRow(AtkSelection* selection, gint i) {
  const HWND list = ListOf(selection);
  Bridge* bridge = Bridge::Current();
  if (!list || i < 0 || i >= bridge->Model().RowCount(list)) return FALSE;
  return bridge->Model().DoAction(NodeRef::ListRow(list, i));
}

// Here the index counts among the selected rows, not all rows; with one at most, only 0 can match.
// The result carries a reference for the caller.
AtkObject* RefSelected(AtkSelection* selection, gint i) {
  const HWND list = ListOf(selection);
  if (!list || i != 0) return nullptr;
  Bridge* bridge = Bridge::Current();
  const int row = bridge->Model().SelectedRow(list);
  if (row < 0) return nullptr;
  AtkObject* object = bridge->ObjectFor(NodeRef::ListRow(list, row));
  return object ? ATK_OBJECT(g_object_ref(object)) : nullptr;
}

gint SelectedCount(AtkSelection* selection) {
  const HWND list = ListOf(selection);
  // SelectedRow is negative when no row is highlighted, and the count is then 0.
  return list && Bridge::Current()->Model().SelectedRow(list) >= 0 ? 1 : 0;
}

gboolean IsRowSelected(AtkSelection* selection, gint i) {
  const HWND list = ListOf(selection);
  return list && Bridge::Current()->Model().SelectedRow(list) == i;
}

// A list of the platform holds one highlighted row, moved by a click: a
// client cannot clear it or select more.
gboolean CannotClear(AtkSelection*) { return FALSE; }
// Separate from CannotClear only because this slot also passes an index.
gboolean CannotRemove(AtkSelection*, gint) { return FALSE; }

}  // namespace

void InitComponent(AtkComponentIface* iface) {
  iface->get_extents = GetExtents;
  iface->grab_focus = GrabFocus;
  iface->ref_accessible_at_point = RefAccessibleAtPoint;
  iface->get_layer = GetLayer;
}

void InitAction(AtkActionIface* iface) {
  iface->get_n_actions = ActionCount;
  iface->do_action = DoAction;
  iface->get_name = ActionName;
  // Both names come from the same function and share one stored string, so asking for either
  // renews the other.
  iface->get_localized_name = ActionName;
  iface->get_keybinding = ActionKeyBinding;
}

void InitText(AtkTextIface* iface) {
  iface->get_text = GetText;
  iface->get_character_count = CharacterCount;
  iface->get_character_at_offset = CharacterAt;
  iface->get_caret_offset = CaretOffset;
  iface->set_caret_offset = SetCaretOffset;
  iface->get_n_selections = SelectionCount;
  iface->get_selection = GetSelection;
  iface->set_selection = SetSelection;
  iface->add_selection = AddSelection;
  iface->remove_selection = RemoveSelection;
  iface->get_string_at_offset = StringAtOffset;
  iface->get_text_at_offset = TextAtOffset;
}

void InitEditableText(AtkEditableTextIface* iface) {
  iface->set_text_contents = SetTextContents;
  iface->insert_text = InsertText;
  iface->delete_text = DeleteText;
}

void InitSelection(AtkSelectionIface* iface) {
  iface->add_selection = SelectRow;
  iface->ref_selection = RefSelected;
  iface->get_selection_count = SelectedCount;
  iface->is_child_selected = IsRowSelected;
  iface->clear_selection = CannotClear;
  iface->remove_selection = CannotRemove;
  // Selecting all is refused just as clearing is, and the slot has the same signature, so one
  // function serves both.
  iface->select_all_selection = CannotClear;
}

}  // namespace a11y
