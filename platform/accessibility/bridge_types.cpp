// The GObject types of the bridge's ATK objects: one base type that reads
// everything from its node through the window model, and subtypes that add
// the interfaces a role needs. Plus the application, the root of the tree.
#include "platform/accessibility/bridge.h"

namespace a11y {

namespace {

struct RoleRow {
  Role role;
  AtkRole atk;
};
constexpr RoleRow kAtkRoles[] = {
    {Role::Application, ATK_ROLE_APPLICATION}, {Role::Frame, ATK_ROLE_FRAME},
    {Role::Dialog, ATK_ROLE_DIALOG},           {Role::Alert, ATK_ROLE_ALERT},
    {Role::Panel, ATK_ROLE_PANEL},             {Role::Filler, ATK_ROLE_FILLER},
    {Role::Label, ATK_ROLE_LABEL},             {Role::PushButton, ATK_ROLE_PUSH_BUTTON},
    {Role::CheckBox, ATK_ROLE_CHECK_BOX},      {Role::RadioButton, ATK_ROLE_RADIO_BUTTON},
    {Role::Text, ATK_ROLE_TEXT},               {Role::PasswordText, ATK_ROLE_PASSWORD_TEXT},
    {Role::List, ATK_ROLE_LIST},               {Role::ListItem, ATK_ROLE_LIST_ITEM},
    {Role::MenuBar, ATK_ROLE_MENU_BAR},        {Role::Menu, ATK_ROLE_MENU},
    {Role::MenuItem, ATK_ROLE_MENU_ITEM},      {Role::Separator, ATK_ROLE_SEPARATOR},
    {Role::Calendar, ATK_ROLE_CALENDAR},       {Role::Cell, ATK_ROLE_TABLE_CELL},
    {Role::Document, ATK_ROLE_DOCUMENT_TEXT},  {Role::Link, ATK_ROLE_LINK},
};

struct StateRow {
  std::uint32_t state;
  AtkStateType atk;
};
// RefStateSet tests each row by itself, so one bit may stand in several rows: kEnabled sets both
// ENABLED and SENSITIVE. A bit without a row is not reported to ATK.
constexpr StateRow kAtkStates[] = {
    {kEnabled, ATK_STATE_ENABLED},
    {kEnabled, ATK_STATE_SENSITIVE},
    {kFocusable, ATK_STATE_FOCUSABLE},
    {kFocused, ATK_STATE_FOCUSED},
    {kSelectable, ATK_STATE_SELECTABLE},
    {kSelected, ATK_STATE_SELECTED},
    {kVisible, ATK_STATE_VISIBLE},
    {kShowing, ATK_STATE_SHOWING},
    {kModal, ATK_STATE_MODAL},
    {kActive, ATK_STATE_ACTIVE},
    {kEditable, ATK_STATE_EDITABLE},
    {kSingleLine, ATK_STATE_SINGLE_LINE},
    {kMultiLine, ATK_STATE_MULTI_LINE},
    {kDefault, ATK_STATE_DEFAULT},
    {kManagesDescendants, ATK_STATE_MANAGES_DESCENDANTS},
    {kChecked, ATK_STATE_CHECKED},
    {kIconified, ATK_STATE_ICONIFIED},
    {kReadOnly, ATK_STATE_READ_ONLY},
};

// An unchecked cast, so the object must be a PlatformAccessible or a subtype. The functions that
// may be given other objects, such as NodeOf, test the type first.
PlatformAccessible* Self(AtkObject* object) { return reinterpret_cast<PlatformAccessible*>(object); }

gpointer baseParentClass = nullptr;

// Reads the node's description now, or nothing for an object whose node
// has gone.
bool Describe(AtkObject* object, NodeInfo* info) {
  Bridge* bridge = Bridge::Current();
  const NodeRef* node = NodeOf(object);
  // The defunct flag is tested before the model is asked, so a node already marked gone is not
  // looked up again. On false `info` is untouched, and callers give their own answer for a gone
  // node.
  if (!bridge || !node || IsDefunct(object) || !bridge->Model().Exists(*node)) return false;
  *info = bridge->Model().Describe(*node);
  return true;
}

const gchar* GetName(AtkObject* object) {
  NodeInfo info;
  // The caller gets a bare pointer, so the text has to live in the object, not in the local
  // `info`. It stays good until a later call assigns a new name or the object is finalized. Once
  // the node has gone, the last name read is given again.
  if (!Describe(object, &info)) return Self(object)->name->c_str();
  *Self(object)->name = info.name;
  return Self(object)->name->c_str();
}

AtkObject* GetParent(AtkObject* object) {
  Bridge* bridge = Bridge::Current();
  const NodeRef* node = NodeOf(object);
  if (!bridge || !node || IsDefunct(object)) return nullptr;
  return bridge->ParentOf(*node);
}

gint GetChildCount(AtkObject* object) {
  Bridge* bridge = Bridge::Current();
  const NodeRef* node = NodeOf(object);
  if (!bridge || !node || IsDefunct(object) || !bridge->Model().Exists(*node)) return 0;
  return static_cast<gint>(bridge->Model().Children(*node).size());
}

AtkObject* RefChild(AtkObject* object, gint i) {
  Bridge* bridge = Bridge::Current();
  const NodeRef* node = NodeOf(object);
  if (!bridge || !node || IsDefunct(object) || i < 0 || !bridge->Model().Exists(*node)) return nullptr;
  const auto children = bridge->Model().Children(*node);
  if (i >= static_cast<gint>(children.size())) return nullptr;
  AtkObject* child = bridge->ObjectFor(children[static_cast<std::size_t>(i)]);
  // ATK's ref_child must give its caller a reference of its own, so one is added here to the
  // object that ObjectFor returns.
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

// Finds the node by comparing it with its siblings. A node without a parent is counted among the
// top-level windows, the same list ApplicationRefChild indexes: with windows A, B and C, B gets 1.
// A node not in the list gets -1.
gint GetIndexInParent(AtkObject* object) {
  Bridge* bridge = Bridge::Current();
  const NodeRef* node = NodeOf(object);
  if (!bridge || !node || IsDefunct(object)) return -1;
  const auto parent = bridge->Model().Parent(*node);
  const std::vector<NodeRef> siblings =
      parent ? bridge->Model().Children(*parent) : [&] {
        std::vector<NodeRef> tops;
        for (HWND h : bridge->Model().TopLevels()) tops.push_back(NodeRef::Window(h));
        return tops;
      }();
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i] == *node) return static_cast<gint>(i);
  return -1;
}

AtkStateSet* RefStateSet(AtkObject* object) {
  AtkStateSet* set = atk_state_set_new();
  NodeInfo info;
  if (!Describe(object, &info)) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  for (const StateRow& row : kAtkStates)
    if (info.states & row.state) atk_state_set_add_state(set, row.atk);
  return set;
}

AtkRole GetRole(AtkObject* object) {
  NodeInfo info;
  if (!Describe(object, &info)) return ATK_ROLE_INVALID;
  return AtkRoleOf(info.role);
}

// GObject allocates the instance as zeroed memory and runs no C++ constructors, so the C++ members
// are held by pointer and made here. GType runs this for the variants as well, since they derive
// from this type. `text` starts null, and Finalize may delete it as such.
void InstanceInit(GTypeInstance* instance, gpointer) {
  PlatformAccessible* self = reinterpret_cast<PlatformAccessible*>(instance);
  self->node = new NodeRef;
  self->defunct = FALSE;
  self->name = new std::string;
  self->action = new std::string;
  self->keyBinding = new std::string;
  self->text = nullptr;
}

void Finalize(GObject* object) {
  PlatformAccessible* self = reinterpret_cast<PlatformAccessible*>(object);
  delete self->node;
  delete self->name;
  delete self->action;
  delete self->keyBinding;
  delete self->text;
  // Chains up last, after the members added by this type are freed; without this call, what ATK
  // and GObject hold for the object would leak.
  G_OBJECT_CLASS(baseParentClass)->finalize(object);
}

// Runs once, for PlatformAccessible itself. The variants have no class init and get these
// functions with the copy of the parent class that GType makes. Were it run for a variant too,
// baseParentClass would become PlatformAccessible's own class and Finalize would call itself
// without end.
void BaseClassInit(gpointer klass, gpointer) {
  baseParentClass = g_type_class_peek_parent(klass);
  G_OBJECT_CLASS(klass)->finalize = Finalize;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = GetName;
  atk->get_parent = GetParent;
  atk->get_n_children = GetChildCount;
  atk->ref_child = RefChild;
  atk->get_index_in_parent = GetIndexInParent;
  atk->ref_state_set = RefStateSet;
  atk->get_role = GetRole;
}

// Registers `name` as a subclass of `parent`, of the parent's sizes (an
// instance of `instanceSize` bytes when that is given), set up by
// `classInit` and `instanceInit` where given.
GType RegisterSubtype(GType parent, const char* name, GClassInitFunc classInit = nullptr,
                      std::size_t instanceSize = 0, GInstanceInitFunc instanceInit = nullptr) {
  GTypeQuery query;
  g_type_query(parent, &query);
  GTypeInfo info{};
  info.class_size = static_cast<guint16>(query.class_size);
  info.class_init = classInit;
  // GType refuses a subtype smaller than its parent, so the parent's size is used when 0 is given.
  // Only the base type, which adds fields to AtkObject, passes a size.
  info.instance_size = static_cast<guint16>(instanceSize ? instanceSize : query.instance_size);
  info.instance_init = instanceInit;
  return g_type_register_static(parent, name, &info, GTypeFlags{});
}

GType BaseType() {
  static GType type = 0;
  if (!type) {
    type = RegisterSubtype(ATK_TYPE_OBJECT, "PlatformAccessible", BaseClassInit, sizeof(PlatformAccessible),
                           InstanceInit);
    const GInterfaceInfo component{[](gpointer i, gpointer) { InitComponent(static_cast<AtkComponentIface*>(i)); },
                                    nullptr, nullptr};
    // The interface is added to the base, so every variant inherits it and VariantType need not
    // add it.
    g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component);
  }
  return type;
}

// AtkWindow has signals but no methods to fill in, so its init does nothing.
void NoInterfaceMembers(gpointer, gpointer) {}

struct Variant {
  const char* name;
  bool window, action, text, editable, selection;
};
// Indexes kVariants and the cache in VariantType, so the order here must match the rows: kEdit is
// 4, the fifth row, with text and editable. kVariantCount must stay last.
enum VariantIndex { kPlain, kWindow, kAction, kLabel, kEdit, kList, kVariantCount };
constexpr Variant kVariants[kVariantCount] = {
    {"PlatformAccessiblePlain", false, false, false, false, false},
    {"PlatformAccessibleWindow", true, false, false, false, false},
    {"PlatformAccessibleAction", false, true, false, false, false},
    {"PlatformAccessibleLabel", false, false, true, false, false},
    {"PlatformAccessibleEdit", false, false, true, true, false},
    {"PlatformAccessibleList", false, false, false, false, true},
};

// Registers a variant on first use and then gives the kept type. A variant adds no fields, class
// init or instance init, so it differs from the base only by its interfaces.
GType VariantType(VariantIndex index) {
  static GType types[kVariantCount] = {};
  if (types[index]) return types[index];
  const Variant& v = kVariants[index];
  const GType type = RegisterSubtype(BaseType(), v.name);
  auto add = [type](GType iface, GInterfaceInitFunc init) {
    const GInterfaceInfo i{init, nullptr, nullptr};
    g_type_add_interface_static(type, iface, &i);
  };
  if (v.window) add(ATK_TYPE_WINDOW, NoInterfaceMembers);
  if (v.action) add(ATK_TYPE_ACTION, [](gpointer i, gpointer) { InitAction(static_cast<AtkActionIface*>(i)); });
  if (v.text) add(ATK_TYPE_TEXT, [](gpointer i, gpointer) { InitText(static_cast<AtkTextIface*>(i)); });
  if (v.editable)
    add(ATK_TYPE_EDITABLE_TEXT, [](gpointer i, gpointer) { InitEditableText(static_cast<AtkEditableTextIface*>(i)); });
  if (v.selection) add(ATK_TYPE_SELECTION, [](gpointer i, gpointer) { InitSelection(static_cast<AtkSelectionIface*>(i)); });
  types[index] = type;
  return type;
}

// The application: named by the program, its children the top-level windows.
const gchar* ApplicationName(AtkObject*) {
  Bridge* bridge = Bridge::Current();
  return bridge ? bridge->Host().programName : "";
}

gint ApplicationChildCount(AtkObject*) {
  Bridge* bridge = Bridge::Current();
  return bridge ? static_cast<gint>(bridge->Model().TopLevels().size()) : 0;
}

AtkObject* ApplicationRefChild(AtkObject*, gint i) {
  Bridge* bridge = Bridge::Current();
  if (!bridge || i < 0) return nullptr;
  const auto tops = bridge->Model().TopLevels();
  if (i >= static_cast<gint>(tops.size())) return nullptr;
  AtkObject* child = bridge->ObjectFor(NodeRef::Window(tops[static_cast<std::size_t>(i)]));
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

AtkStateSet* ApplicationStates(AtkObject*) { return atk_state_set_new(); }
AtkRole ApplicationRole(AtkObject*) { return ATK_ROLE_APPLICATION; }
AtkObject* ApplicationParent(AtkObject*) { return nullptr; }
gint ApplicationIndex(AtkObject*) { return -1; }

void ApplicationClassInit(gpointer klass, gpointer) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = ApplicationName;
  atk->get_n_children = ApplicationChildCount;
  atk->ref_child = ApplicationRefChild;
  atk->ref_state_set = ApplicationStates;
  atk->get_role = ApplicationRole;
  atk->get_parent = ApplicationParent;
  atk->get_index_in_parent = ApplicationIndex;
}

}  // namespace

AtkRole AtkRoleOf(Role role) {
  for (const RoleRow& row : kAtkRoles)
    if (row.role == role) return row.atk;
  return ATK_ROLE_UNKNOWN;
}

// Chooses the interfaces by role. `hasAction` counts only for roles without a case here: a
// PushButton with an action gets kAction and without one kPlain, while a List gets kList either
// way.
GType AccessibleTypeFor(Role role, bool hasAction) {
  switch (role) {
    case Role::Frame:
    case Role::Dialog:
    case Role::Alert: return VariantType(kWindow);
    case Role::Text:
    case Role::PasswordText: return VariantType(kEdit);
    case Role::List: return VariantType(kList);
    case Role::Label:
    case Role::Document: return VariantType(kLabel);
    default: return VariantType(hasAction ? kAction : kPlain);
  }
}

// Derives from AtkObject directly and not from BaseType, so the application has no node: NodeOf
// gives null for it and IsDefunct false.
GType ApplicationType() {
  static GType type = 0;
  if (!type) {
    type = RegisterSubtype(ATK_TYPE_OBJECT, "PlatformAccessibleApplication", ApplicationClassInit);
  }
  return type;
}

// The node is borrowed and lives as long as the object. Null, or an object of another type, gives
// null, which the functions above take as nothing to read.
const NodeRef* NodeOf(AtkObject* object) {
  if (!object || !G_TYPE_CHECK_INSTANCE_TYPE(object, BaseType())) return nullptr;
  return Self(object)->node;
}

bool IsDefunct(AtkObject* object) {
  return object && G_TYPE_CHECK_INSTANCE_TYPE(object, BaseType()) && Self(object)->defunct;
}

void MarkDefunct(AtkObject* object) {
  if (!object || !G_TYPE_CHECK_INSTANCE_TYPE(object, BaseType()) || Self(object)->defunct) return;
  // Set before the notification, so a listener that asks for the states at once already gets
  // DEFUNCT from RefStateSet. The test above makes a second call do nothing, so the change is
  // announced once.
  Self(object)->defunct = TRUE;
  atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
}

}  // namespace a11y
