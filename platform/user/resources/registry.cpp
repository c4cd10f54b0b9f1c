// The table of compiled-in resources, in the window manager's registry
// (wm_context.h), which the first resource registering during static
// initialisation makes, and which every reset keeps.
#include <cctype>
#include <map>
#include <type_traits>

#include "platform/user/resources/resources.h"
#include "platform/user/wm_context.h"

namespace {

// Makes the key shared by registration and lookup, so both must go through it. The number test
// comes before the string copy because a numeric name is not a readable address. Number 5 becomes
// "#5", the same key as the text "#5".
std::string Folded(LPCSTR name) {
  if (!name) return {};
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
  std::string s = name;
  // toupper is undefined for negative values other than EOF, hence the step through unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// One map per kind, so a menu and an icon may share a name. A new kind needs its own branch: the
// last one returns the dialog map, which won't compile for another type.
template <class T>
std::map<std::string, T>& Table() {
  wm::Registry& registry = *wm::Ctx().registry;
  if constexpr (std::is_same_v<T, MenuResource>) return registry.menuResources;
  else if constexpr (std::is_same_v<T, AcceleratorResource>) return registry.acceleratorResources;
  else if constexpr (std::is_same_v<T, IconResource>) return registry.iconResources;
  else return registry.dialogResources;
}

// The pointer refers into the map, whose nodes stay put as others are added. LoadAccelerators
// relies on this, using the address as its cache key.
template <class T>
const T* Lookup(LPCSTR name) {
  if (!name) return nullptr;
  auto& table = Table<T>();
  auto it = table.find(Folded(name));
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace

MenuItemResource MenuItem(std::string text, WORD id, UINT flags) {
  return MenuItemResource{std::move(text), id, flags, {}};
}
MenuItemResource MenuSeparator() { return MenuItemResource{"", 0, MF_SEPARATOR, {}}; }
MenuItemResource MenuPopup(std::string text, std::vector<MenuItemResource> items, UINT flags) {
  // MF_POPUP is added whatever the caller passes, and the id is 0.
  return MenuItemResource{std::move(text), 0, static_cast<UINT>(flags | MF_POPUP), std::move(items)};
}

// The object itself holds nothing; constructing it files the resource. A second one of the same
// kind whose name differs only in case replaces the first.
CompiledResource::CompiledResource(const char* name, MenuResource menu) {
  Table<MenuResource>()[Folded(name)] = std::move(menu);
}
CompiledResource::CompiledResource(const char* name, AcceleratorResource table) {
  Table<AcceleratorResource>()[Folded(name)] = std::move(table);
}
CompiledResource::CompiledResource(const char* name, IconResource icon) {
  Table<IconResource>()[Folded(name)] = std::move(icon);
}
CompiledResource::CompiledResource(const char* name, DialogTemplate dialog) {
  Table<DialogTemplate>()[Folded(name)] = std::move(dialog);
}

const MenuResource* FindMenuResource(LPCSTR name) { return Lookup<MenuResource>(name); }
const AcceleratorResource* FindAcceleratorResource(LPCSTR name) { return Lookup<AcceleratorResource>(name); }
const IconResource* FindIconResource(LPCSTR name) { return Lookup<IconResource>(name); }
const DialogTemplate* FindDialogResource(LPCSTR name) { return Lookup<DialogTemplate>(name); }

// Keeps the case as given, unlike Folded, so messages show the name the program used.
std::string ResourceNameText(LPCSTR name) {
  if (!name) return "(none)";
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
  return name;
}
