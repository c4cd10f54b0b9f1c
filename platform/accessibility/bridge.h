// The bridge's state: the window model, the ATK object of each node (made
// when a client first reaches it, kept until its window goes), the
// application's root object, and what the window events last told. One per
// process: the bridge's entry makes it (bridge_entry.cpp), a test may make
// its own.
#pragma once

#include "platform/accessibility/atk_headers.h"

#include <map>
#include <string>
#include <vector>

#include "platform/accessibility/accessibility_host.h"
#include "platform/accessibility/window_model.h"

namespace a11y {

// The instance of every ATK object the bridge makes (bridge_types.cpp).
struct PlatformAccessible {
  AtkObject parent;
  NodeRef* node;             // which node it stands for
  gboolean defunct;          // its node is gone
  std::string* name;         // the last name handed out (get_name returns a borrowed string)
  std::string* action;       // the same for the action's name and key
  std::string* keyBinding;
  std::string* text;         // an edit's text as the last event told it
};

class Bridge {
 public:
  explicit Bridge(const AccessibilityHost& host);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // The bridge in use (the entry's or a test's); null before one is made.
  static Bridge* Current();

  const WindowModel& Model() const { return model_; }
  const AccessibilityHost& Host() const { return host_; }
  AtkObject* Root() const { return root_; }
  // The node's object (borrowed), made on first use; null when the node
  // does not exist.
  AtkObject* ObjectFor(const NodeRef& node);
  // The node's object if one was made, else null.
  AtkObject* Existing(const NodeRef& node) const;
  // The object of a node's parent: the root for a top-level window.
  AtkObject* ParentOf(const NodeRef& node);

  // What the window manager tells (win_events.h). Queued and handled in
  // Flush, before the program next waits, when the windows are done with
  // what they were doing; a window's end at once, while it still exists.
  void OnWinEvent(DWORD event, HWND hwnd, LONG child);
  void Flush();

 private:
  struct Pending {
    DWORD event;
    HWND hwnd;
    LONG child;
    bool operator==(const Pending&) const = default;
  };
  // The objects of a window's nodes other than the window itself matching
  // `kind`; all of them for `all`.
  void Drop(HWND hwnd, bool all, NodeRef::Kind kind = NodeRef::Kind::Window);
  void WindowGone(HWND hwnd);
  void Handle(const Pending& e);
  void FocusMoved(HWND hwnd);
  void SelectionMoved(HWND list);
  void RowsChanged(HWND list);
  void TextChanged(HWND edit);
  void CaretMoved(HWND edit);
  void ShownOrHidden(HWND hwnd);
  void Activated(HWND hwnd);
  void Painted(HWND hwnd);
  void SyncTopLevels();

  AccessibilityHost host_;
  WindowModel model_;
  AtkObject* root_ = nullptr;
  std::map<NodeRef, AtkObject*> objects_;
  std::vector<Pending> pending_;
  bool flushing_ = false;
  // What the events last told.
  std::vector<HWND> topLevels_;  // as the root's children
  AtkObject* focus_ = nullptr;   // holds a reference
  HWND active_ = 0;
  std::map<HWND, int> selectedRow_;
  struct DescribedSnapshot {
    std::string name;
    std::vector<std::pair<std::string, DWORD>> elements;  // name and states
    std::vector<AccessibleRole> roles;
  };
  std::map<HWND, DescribedSnapshot> described_;
};

// The GType of the object a node gets (bridge_types.cpp): every object has
// AtkComponent; frames AtkWindow; buttons, items and elements with an
// action AtkAction; labels and documents AtkText; edits AtkText and
// AtkEditableText; lists AtkSelection.
GType AccessibleTypeFor(Role role, bool hasAction);
GType ApplicationType();
AtkRole AtkRoleOf(Role role);
// The node of one of the bridge's objects.
const NodeRef* NodeOf(AtkObject* object);
bool IsDefunct(AtkObject* object);
void MarkDefunct(AtkObject* object);

// The interfaces' set-up (bridge_interfaces.cpp).
void InitComponent(AtkComponentIface* iface);
void InitAction(AtkActionIface* iface);
void InitText(AtkTextIface* iface);
void InitEditableText(AtkEditableTextIface* iface);
void InitSelection(AtkSelectionIface* iface);

}  // namespace a11y
