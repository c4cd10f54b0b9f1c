/*
 * Turns window events into ATK signals and keeps one ATK object for each node that has been
 * reached. OnWinEvent queues the events, Flush passes them to Handle, and handlers such as
 * SelectionMoved compare what the windows say now with what was last told, then signal the
 * difference. Destruction skips the queue and goes straight to WindowGone. Handlers use Existing
 * where an object that was never made needs no news, and ObjectFor where the signal has to carry
 * an object.
 */
#include "platform/accessibility/bridge.h"

#include <algorithm>

#include "platform/user/messages.h"
#include "platform/user/user.h"

namespace a11y {

namespace {

// Set by the constructor and read by the ATK interface functions, which are handed only an object
// and have no other way to the bridge.
Bridge* current = nullptr;

// ATK's signal for a state, as its clients hear it.
void NotifyState(AtkObject* object, AtkStateType state, bool on) {
  if (object) atk_object_notify_state_change(object, state, on ? TRUE : FALSE);
}

// The detail, "add" or "remove", becomes part of the signal's name, as in "children-changed::add".
// A negative index is sent as 0, because the signal's argument is unsigned.
void ChildrenChanged(AtkObject* parent, const char* detail, int index, AtkObject* child) {
  if (!parent || !child) return;
  const std::string signal = std::string("children-changed::") + detail;
  g_signal_emit_by_name(parent, signal.c_str(), static_cast<guint>(std::max(index, 0)), child);
}

}  // namespace

Bridge* Bridge::Current() { return current; }

// The model is built on the bridge's own copy of the host table, so host_ has to stay declared
// before model_. Reading the top-level windows here makes those already open the starting point:
// SyncTopLevels later announces only the ones that differ.
Bridge::Bridge(const AccessibilityHost& host) : host_(host), model_(host_) {
  root_ = ATK_OBJECT(g_object_new(ApplicationType(), nullptr));
  atk_object_initialize(root_, nullptr);
  current = this;
  topLevels_ = model_.TopLevels();
}

// Clients may still hold references to these objects, so each is marked defunct before the bridge
// lets go of its own. An object that lives on then answers as gone and does not reach for a bridge
// that no longer exists.
Bridge::~Bridge() {
  if (focus_) g_object_unref(focus_);
  for (auto& [node, object] : objects_) {
    MarkDefunct(object);
    g_object_unref(object);
  }
  objects_.clear();
  g_object_unref(root_);
  // Another bridge may have been made since; its pointer is left alone.
  if (current == this) current = nullptr;
}

AtkObject* Bridge::Existing(const NodeRef& node) const {
  const auto it = objects_.find(node);
  return it == objects_.end() ? nullptr : it->second;
}

// A known object is returned without asking the model again; only a node without one is checked
// and described. The role and the presence of an action pick the GType at that moment, and the
// object keeps that type even if the description changes later.
AtkObject* Bridge::ObjectFor(const NodeRef& node) {
  if (AtkObject* object = Existing(node)) return object;
  if (!model_.Exists(node)) return nullptr;
  const NodeInfo info = model_.Describe(node);
  AtkObject* object = ATK_OBJECT(g_object_new(AccessibleTypeFor(info.role, !info.action.empty()), nullptr));
  *reinterpret_cast<PlatformAccessible*>(object)->node = node;
  atk_object_initialize(object, nullptr);
  // The map keeps the reference that g_object_new returned. Callers get a borrowed pointer and
  // take their own reference if they keep it.
  objects_[node] = object;
  return object;
}

// A window without a parent in the model hangs under the root, but only while it exists. For a
// vanished window, or another kind of node without a parent, the answer is null.
AtkObject* Bridge::ParentOf(const NodeRef& node) {
  const auto parent = model_.Parent(node);
  if (!parent) return node.kind == NodeRef::Kind::Window && model_.Exists(node) ? root_ : nullptr;
  return ObjectFor(*parent);
}

// With `all` the window's own object goes too. Without it only nodes of `kind` go, and the default
// kind, Window, then matches nothing.
void Bridge::Drop(HWND hwnd, bool all, NodeRef::Kind kind) {
  for (auto it = objects_.begin(); it != objects_.end();) {
    const NodeRef& node = it->first;
    const bool match = node.hwnd == hwnd && (all || (node.kind == kind && node.kind != NodeRef::Kind::Window));
    if (!match) {
      ++it;
      continue;
    }
    // focus_ has a reference of its own besides the map's. It is cleared here so that a later
    // focus change does not signal an object whose node is gone.
    if (it->second == focus_) {
      g_object_unref(focus_);
      focus_ = nullptr;
    }
    MarkDefunct(it->second);
    g_object_unref(it->second);
    it = objects_.erase(it);
  }
}

// The signals go out before Drop, while the object is not yet defunct and a client can still ask
// it who it was. A top-level window is removed from the root, any other from its parent if that
// parent has an object.
void Bridge::WindowGone(HWND hwnd) {
  // Told while the window still exists: its parent can still be found.
  AtkObject* object = Existing(NodeRef::Window(hwnd));
  if (object) {
    const auto tops = std::find(topLevels_.begin(), topLevels_.end(), hwnd);
    if (tops != topLevels_.end()) {
      const int index = static_cast<int>(tops - topLevels_.begin());
      topLevels_.erase(tops);
      g_signal_emit_by_name(object, "destroy");
      ChildrenChanged(root_, "remove", index, object);
    } else if (const auto parent = model_.Parent(NodeRef::Window(hwnd))) {
      if (AtkObject* p = Existing(*parent)) ChildrenChanged(p, "remove", 0, object);
    }
  }
  // Window handles key these records, so they are cleared with the window; a new window given the
  // same handle would otherwise be compared with the old one's state.
  if (active_ == hwnd) active_ = 0;
  selectedRow_.erase(hwnd);
  described_.erase(hwnd);
  Drop(hwnd, true);
}

// A destroyed window's queued events are thrown away, since nothing could be read for them by the
// next Flush. Of equal events only neighbours are merged: focus, focus, value becomes focus,
// value, while focus, value, focus stays three, which keeps the order.
void Bridge::OnWinEvent(DWORD event, HWND hwnd, LONG child) {
  if (event == EVENT_OBJECT_DESTROY) {
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [hwnd](const Pending& p) { return p.hwnd == hwnd; }),
                   pending_.end());
    WindowGone(hwnd);
    return;
  }
  const Pending e{event, hwnd, child};
  if (!pending_.empty() && pending_.back() == e) return;
  pending_.push_back(e);
}

void Bridge::Flush() {
  // A handler's message to a window can lead back here. The outer call is still walking the queue
  // and will reach whatever was added.
  if (flushing_) return;
  flushing_ = true;
  // Handling may send messages to windows, which may tell of more.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    // A copy, not a reference: an event that arrives during Handle may make the vector grow and
    // move its elements.
    const Pending e = pending_[i];
    if (host_.isWindow(e.hwnd)) Handle(e);
  }
  pending_.clear();
  flushing_ = false;
}

void Bridge::Handle(const Pending& e) {
  switch (e.event) {
    case EVENT_OBJECT_FOCUS: FocusMoved(e.hwnd); break;
    case EVENT_OBJECT_SELECTION: SelectionMoved(e.hwnd); break;
    case EVENT_OBJECT_REORDER: RowsChanged(e.hwnd); break;
    case EVENT_OBJECT_VALUECHANGE: TextChanged(e.hwnd); break;
    case EVENT_OBJECT_TEXTSELECTIONCHANGED: CaretMoved(e.hwnd); break;
    case EVENT_OBJECT_SHOW:
    case EVENT_OBJECT_HIDE: ShownOrHidden(e.hwnd); break;
    case EVENT_SYSTEM_FOREGROUND: Activated(e.hwnd); break;
    case EVENT_OBJECT_PAINTED: Painted(e.hwnd); break;
    case EVENT_OBJECT_NAMECHANGE:
      if (AtkObject* object = Existing(NodeRef::Window(e.hwnd))) g_object_notify(G_OBJECT(object), "accessible-name");
      break;
    case EVENT_OBJECT_STATECHANGE:
      if (AtkObject* object = Existing(NodeRef::Window(e.hwnd))) {
        const bool enabled = model_.Describe(NodeRef::Window(e.hwnd)).states & kEnabled;
        NotifyState(object, ATK_STATE_ENABLED, enabled);
        NotifyState(object, ATK_STATE_SENSITIVE, enabled);
      }
      break;
    // Top-level windows are left to SyncTopLevels. For a child, the parent is told only if it has
    // an object; otherwise a client will read the children when it first gets there. The index is
    // the child's place among its siblings now, not when the event was queued.
    case EVENT_OBJECT_CREATE: {
      const auto parent = model_.Parent(NodeRef::Window(e.hwnd));
      if (!parent) break;
      AtkObject* p = Existing(*parent);
      if (!p) break;
      const auto siblings = model_.Children(*parent);
      const auto at = std::find(siblings.begin(), siblings.end(), NodeRef::Window(e.hwnd));
      if (at != siblings.end())
        ChildrenChanged(p, "add", static_cast<int>(at - siblings.begin()), ObjectFor(NodeRef::Window(e.hwnd)));
      break;
    }
    default: break;
  }
}

// With row 2 of a focused list highlighted, the object told is that row, not the list. Comparing
// with focus_ makes repeated events for the same place silent.
void Bridge::FocusMoved(HWND) {
  // The window that has the focus now (the event may be older than that).
  const HWND hwnd = host_.getFocus();
  AtkObject* now = hwnd ? ObjectFor(NodeRef::Window(hwnd)) : nullptr;
  if (now && model_.Describe(NodeRef::Window(hwnd)).role == Role::List) {
    // A list's focus is on its highlighted row, as a reader moves it.
    const int row = model_.SelectedRow(hwnd);
    if (row >= 0) now = ObjectFor(NodeRef::ListRow(hwnd, row));
  }
  if (now == focus_) return;
  if (focus_) {
    NotifyState(focus_, ATK_STATE_FOCUSED, false);
    g_object_unref(focus_);
    focus_ = nullptr;
  }
  if (!now) return;
  focus_ = ATK_OBJECT(g_object_ref(now));
  // The list is told first: it has the keyboard focus, and "active-descendant-changed" names the
  // row within it. Only then does the row itself report focus.
  if (const NodeRef* node = NodeOf(now); node && node->kind == NodeRef::Kind::ListRow) {
    AtkObject* list = ObjectFor(NodeRef::Window(node->hwnd));
    NotifyState(list, ATK_STATE_FOCUSED, true);
    g_signal_emit_by_name(list, "active-descendant-changed", now);
  }
  NotifyState(now, ATK_STATE_FOCUSED, true);
  // ATK has deprecated the focus tracker, but the call still reaches listeners registered that
  // way; the macros only silence the warning.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  atk_focus_tracker_notify(now);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

// Going from row 1 to row 4 tells row 1, if it has an object, that it is unselected, then row 4
// that it is selected, and last the list that its selection changed.
void Bridge::SelectionMoved(HWND list) {
  AtkObject* listObject = ObjectFor(NodeRef::Window(list));
  if (!listObject) return;
  const int row = model_.SelectedRow(list);
  const auto was = selectedRow_.find(list);
  // -1 stands both for a list not heard of before and for no row, so a first event from a list
  // without a selection is silent.
  const int before = was == selectedRow_.end() ? -1 : was->second;
  if (row == before) return;
  selectedRow_[list] = row;
  if (before >= 0)
    if (AtkObject* old = Existing(NodeRef::ListRow(list, before))) NotifyState(old, ATK_STATE_SELECTED, false);
  AtkObject* now = row >= 0 ? ObjectFor(NodeRef::ListRow(list, row)) : nullptr;
  if (now) NotifyState(now, ATK_STATE_SELECTED, true);
  g_signal_emit_by_name(listObject, "selection-changed");
  // Only in the focused list does the highlight carry the focus along; in any other list the
  // selection changes alone.
  if (host_.getFocus() == list) {
    if (focus_ && focus_ != now) {
      NotifyState(focus_, ATK_STATE_FOCUSED, false);
      g_object_unref(focus_);
      focus_ = nullptr;
    }
    if (now) {
      focus_ = ATK_OBJECT(g_object_ref(now));
      g_signal_emit_by_name(listObject, "active-descendant-changed", now);
      NotifyState(now, ATK_STATE_FOCUSED, true);
    }
  }
}

// Rows are known by number, so after a reorder an old object could stand for different text. The
// row selected now becomes the one SelectionMoved compares with next.
void Bridge::RowsChanged(HWND list) {
  // The rows are read anew; the objects of the old ones go (a list manages
  // its rows, so clients do not keep them).
  Drop(list, false, NodeRef::Kind::ListRow);
  selectedRow_[list] = model_.SelectedRow(list);
  if (AtkObject* object = Existing(NodeRef::Window(list))) g_signal_emit_by_name(object, "visible-data-changed");
}

// The change is told as the whole old text removed and the whole new one inserted, without looking
// for the common part: "abc" to "abd" gives a removal of 3 characters at 0 and an insertion of 3
// at 0.
void Bridge::TextChanged(HWND edit) {
  AtkObject* object = Existing(NodeRef::Window(edit));
  if (!object || !ATK_IS_TEXT(object)) return;
  PlatformAccessible* self = reinterpret_cast<PlatformAccessible*>(object);
  const std::string now = model_.Text(NodeRef::Window(edit));
  const std::string before = self->text ? *self->text : std::string();
  // Until a first text is stored, even an empty one goes on, so that it is recorded; the length
  // checks below then keep it silent.
  if (now == before && self->text) return;
  if (!self->text) self->text = new std::string;
  *self->text = now;
  // The signals count characters, not bytes: "é" is 1 although it takes two bytes.
  const gint oldLength = static_cast<gint>(g_utf8_strlen(before.c_str(), -1));
  const gint newLength = static_cast<gint>(g_utf8_strlen(now.c_str(), -1));
  if (oldLength > 0) g_signal_emit_by_name(object, "text-remove", 0, oldLength, before.c_str());
  if (newLength > 0) g_signal_emit_by_name(object, "text-insert", 0, newLength, now.c_str());
}

void Bridge::CaretMoved(HWND edit) {
  AtkObject* object = Existing(NodeRef::Window(edit));
  if (!object || !ATK_IS_TEXT(object)) return;
  g_signal_emit_by_name(object, "text-caret-moved", model_.TextSelection(NodeRef::Window(edit)).end);
  g_signal_emit_by_name(object, "text-selection-changed");
}

// Each index sent fits the list as it is at that step. From A, B, C to B, D: A goes at 0, C goes
// at 1 (A is already out), then D comes at 1. A window that leaves the list keeps its object in
// the map until it is destroyed.
void Bridge::SyncTopLevels() {
  const std::vector<HWND> now = model_.TopLevels();
  for (std::size_t i = 0; i < topLevels_.size();) {
    const HWND h = topLevels_[i];
    if (std::find(now.begin(), now.end(), h) == now.end()) {
      AtkObject* object = Existing(NodeRef::Window(h));
      topLevels_.erase(topLevels_.begin() + static_cast<std::ptrdiff_t>(i));
      if (object) {
        g_signal_emit_by_name(object, "destroy");
        ChildrenChanged(root_, "remove", static_cast<int>(i), object);
      }
    } else {
      ++i;
    }
  }
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (std::find(topLevels_.begin(), topLevels_.end(), now[i]) != topLevels_.end()) continue;
    AtkObject* object = ObjectFor(NodeRef::Window(now[i]));
    if (!object) continue;
    ChildrenChanged(root_, "add", static_cast<int>(i), object);
    g_signal_emit_by_name(object, "create");
  }
  topLevels_ = now;
}

// The list of top-level windows is settled first, so that a newly shown window is announced as a
// child of the root before its states are.
void Bridge::ShownOrHidden(HWND hwnd) {
  const bool topLevel = !model_.Parent(NodeRef::Window(hwnd));
  if (topLevel) SyncTopLevels();
  if (AtkObject* object = Existing(NodeRef::Window(hwnd))) {
    const std::uint32_t states = model_.Describe(NodeRef::Window(hwnd)).states;
    NotifyState(object, ATK_STATE_VISIBLE, states & kVisible);
    NotifyState(object, ATK_STATE_SHOWING, states & kShowing);
  }
}

// Reads the active window anew, as the event may be out of date. SyncTopLevels comes before the
// signals so that a client knows of a window before hearing that it is active.
void Bridge::Activated(HWND) {
  const HWND now = host_.getActiveWindow();
  if (now == active_) return;
  SyncTopLevels();
  if (active_)
    if (AtkObject* old = Existing(NodeRef::Window(active_))) {
      NotifyState(old, ATK_STATE_ACTIVE, false);
      g_signal_emit_by_name(old, "deactivate");
    }
  active_ = now;
  if (now)
    if (AtkObject* object = ObjectFor(NodeRef::Window(now))) {
      NotifyState(object, ATK_STATE_ACTIVE, true);
      g_signal_emit_by_name(object, "activate");
    }
}

void Bridge::Painted(HWND hwnd) {
  // Only a window that describes itself can change what it says by drawing.
  const auto description = model_.DescriptionOf(hwnd);
  if (!description) return;
  DescribedSnapshot snapshot;
  snapshot.name = description->name;
  for (const AccessibleElement& e : description->elements) {
    snapshot.elements.emplace_back(e.name, e.states);
    snapshot.roles.push_back(e.role);
  }
  const auto was = described_.find(hwnd);
  // The first painting only sets the starting point; there is nothing yet to compare it with.
  if (was == described_.end()) {
    described_[hwnd] = std::move(snapshot);
    return;
  }
  DescribedSnapshot& before = was->second;
  if (AtkObject* window = Existing(NodeRef::Window(hwnd)); window && before.name != snapshot.name)
    g_object_notify(G_OBJECT(window), "accessible-name");
  // The list of roles serves as the shape of the window. If it is unchanged, both snapshots have
  // the same number of elements, and the other branch may index them side by side.
  if (before.roles != snapshot.roles) {
    // Other parts: the old ones go, the new ones are read when reached.
    AtkObject* window = Existing(NodeRef::Window(hwnd));
    for (std::size_t i = 0; i < before.roles.size(); ++i)
      if (AtkObject* old = Existing(NodeRef::Element(hwnd, static_cast<int>(i))); old && window)
        ChildrenChanged(window, "remove", static_cast<int>(i), old);
    Drop(hwnd, false, NodeRef::Kind::Element);
  } else {
    for (std::size_t i = 0; i < snapshot.elements.size(); ++i) {
      AtkObject* element = Existing(NodeRef::Element(hwnd, static_cast<int>(i)));
      if (!element) continue;
      if (before.elements[i].first != snapshot.elements[i].first) g_object_notify(G_OBJECT(element), "accessible-name");
      // XOR leaves only the bits that differ: from selected to selected and focused, just the
      // focused bit remains and one signal goes out.
      const DWORD changed = before.elements[i].second ^ snapshot.elements[i].second;
      if (changed & ACCESSIBLE_STATE_SELECTED)
        NotifyState(element, ATK_STATE_SELECTED, snapshot.elements[i].second & ACCESSIBLE_STATE_SELECTED);
      if (changed & ACCESSIBLE_STATE_FOCUSED)
        NotifyState(element, ATK_STATE_FOCUSED, snapshot.elements[i].second & ACCESSIBLE_STATE_FOCUSED);
    }
  }
  before = std::move(snapshot);
}

}  // namespace a11y
