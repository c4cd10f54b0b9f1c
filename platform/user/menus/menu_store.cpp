// Menu handles and their items.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/user/menus/menu_internal.h"
#include "platform/user/wm_context.h"

namespace menus {
namespace {

// Keeps the menus in a map from handle to Menu held in wm::Ctx(), and implements the calls that
// build, change and query them. A popup is a menu of its own, and the item that opens it stores
// just its handle, so nested menus are reached by looking handles up again through FindMenu. A
// menu owns the popups its items name: destroying it, or deleting such an item, destroys them too.
// Menu pointers last until their entry is erased, but Item pointers from Locate do not survive
// inserting or deleting items in that menu.
std::map<HMENU, Menu>& Menus() { return wm::Ctx().menus.menus; }

// Hands out handles in rising order and wraps from 0xFFFE to 0x0100, skipping those still in use.
// That range holds 0xFEFF values, so 0xFF00 tries cover it once; if none is free the result is 0.
HMENU NewMenu(bool isPopup) {
  HMENU& next = wm::Ctx().menus.nextHandle;
  for (int tries = 0; tries < 0xFF00; ++tries) {
    const HMENU h = next;
    next = next >= 0xFFFE ? 0x0100 : next + 1;
    if (!Menus().count(h)) {
      Menus()[h].isPopup = isPopup;
      return h;
    }
  }
  return 0;
}

// The item an MF_BYPOSITION / MF_BYCOMMAND reference names, searching
// popups for a command.
Item* Locate(HMENU menu, UINT item, UINT flags) {
  Menu* m = FindMenu(menu);
  if (!m) return nullptr;
  // A position refers to this menu alone and does not descend into popups.
  if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
  for (Item& it : m->items) {
    // An item that opens a popup cannot match a command itself; its contents are searched instead,
    // depth first, and the first match wins.
    if (it.popup) {
      if (Item* inner = Locate(it.popup, item, flags)) return inner;
    } else if (!it.Separator() && it.id == item) {
      return &it;
    }
  }
  return nullptr;
}

// The id argument has two meanings: with MF_POPUP it is the handle of the popup, otherwise the
// command. Lookup bits such as MF_BYPOSITION are masked off, so the stored flags describe the item
// alone.
Item MakeItem(UINT flags, UINT id, LPCSTR text) {
  Item it;
  it.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
  if (flags & MF_POPUP) it.popup = static_cast<HMENU>(id);
  else it.id = static_cast<WORD>(id);
  if (text && !(flags & MF_SEPARATOR)) it.text = text;
  return it;
}

HMENU Build(const std::vector<MenuItemResource>& items, bool isPopup) {
  const HMENU h = NewMenu(isPopup);
  if (!h) return 0;
  for (const MenuItemResource& r : items) {
    UINT id = r.id;
    // The popup is built before its item is added because AppendMenu refuses a popup handle that
    // does not exist. If building fails, that entry is therefore left out.
    if (r.flags & MF_POPUP) id = Build(r.items, true);
    AppendMenu(h, r.flags, id, r.text.c_str());
  }
  return h;
}

}  // namespace

Menu* FindMenu(HMENU menu) {
  auto it = Menus().find(menu);
  return it == Menus().end() ? nullptr : &it->second;
}

MnemonicKey Mnemonic(const std::string& text) { return MnemonicKeyOf(text); }

}  // namespace menus

using namespace menus;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
  Menu* m = FindMenu(menu);
  if (!m) return FALSE;
  // Copied because erasing the menu frees its items. Erasing before the recursion also means that
  // a popup leading back to this menu finds it gone and stops.
  const std::vector<Item> items = m->items;
  Menus().erase(menu);
  for (const Item& it : items)
    if (it.popup) DestroyMenu(it.popup);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return FindMenu(menu) ? TRUE : FALSE; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text) {
  Menu* m = FindMenu(menu);
  if (!m || ((flags & MF_POPUP) && !FindMenu(static_cast<HMENU>(id)))) return FALSE;
  m->items.push_back(MakeItem(flags, id, text));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text) {
  Menu* m = FindMenu(menu);
  if (!m || ((flags & MF_POPUP) && !FindMenu(static_cast<HMENU>(id)))) return FALSE;
  std::size_t at = m->items.size();
  if (flags & MF_BYPOSITION) {
    // 0xFFFF appends, and a position past the end is clamped: 7 in a menu of three items inserts
    // at 3.
    if (position != 0xFFFF) at = std::min<std::size_t>(position, m->items.size());
  } else {
    // By command, the new item goes in front of the match among this menu's own items, or at the
    // end if there is none.
    for (std::size_t i = 0; i < m->items.size(); ++i)
      if (!m->items[i].popup && m->items[i].id == position) at = i;
  }
  m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), MakeItem(flags, id, text));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  Menu* m = FindMenu(menu);
  if (!m) return FALSE;
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    const bool match = (flags & MF_BYPOSITION) ? i == position : (!m->items[i].popup && m->items[i].id == position);
    if (!match) continue;
    // Read before the erase, which destroys the item holding it.
    const HMENU popup = m->items[i].popup;
    m->items.erase(m->items.begin() + static_cast<std::ptrdiff_t>(i));
    if (popup) DestroyMenu(popup);
    return TRUE;
  }
  return FALSE;
}

int GetMenuItemCount(HMENU menu) {
  const Menu* m = FindMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

// 0xFFFF stands for a bad handle, a bad position and an item that opens a popup, none of which has
// a command.
UINT GetMenuItemID(HMENU menu, int position) {
  const Menu* m = FindMenu(menu);
  if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return 0xFFFF;
  const Item& it = m->items[static_cast<std::size_t>(position)];
  return it.popup ? 0xFFFF : it.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  const Menu* m = FindMenu(menu);
  if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return 0;
  return m->items[static_cast<std::size_t>(position)].popup;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags) {
  const Item* it = Locate(menu, item, flags);
  if (!it || !buffer || maxCount <= 0) return 0;
  // maxCount includes the terminator: "Open" with maxCount 4 is stored as "Ope" and returns 3.
  const int n = std::min<int>(maxCount - 1, static_cast<int>(it->text.size()));
  std::memcpy(buffer, it->text.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const Item* it = Locate(menu, item, flags);
  return it ? it->flags : 0xFFFF;
}

// The enable argument says both how to find the item and its new state. Without MF_GRAYED or
// MF_DISABLED the item becomes enabled; the return value is the earlier state, or 0xFFFF if
// nothing matched.
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  Item* it = Locate(menu, item, enable);
  if (!it) return 0xFFFF;
  const UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}

UINT CheckMenuItem(HMENU menu, UINT item, UINT check) {
  Item* it = Locate(menu, item, check);
  if (!it) return 0xFFFF;
  const UINT old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return old;
}

HMENU LoadMenuIndirect(const MenuResource* menu) { return menu ? Build(*menu, false) : 0; }

// The instance is ignored; the name alone selects the resource. A missing menu is reported on
// stderr and yields 0.
HMENU LoadMenu(HINSTANCE, LPCSTR name) {
  const MenuResource* menu = FindMenuResource(name);
  if (!menu) {
    std::fprintf(stderr, "LoadMenu: no menu named \"%s\"\n", ResourceNameText(name).c_str());
    return 0;
  }
  return LoadMenuIndirect(menu);
}
