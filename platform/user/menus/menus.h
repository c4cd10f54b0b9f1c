// Menus: menu bars and popups built by calls or loaded from the program's
// resources, drawn by the platform, and worked by mouse (a click on the bar
// opens a popup, a click on an item chooses it) and keyboard (Alt or F10
// enters the bar, Alt+letter opens a popup, arrows move, Enter chooses,
// Escape closes). A chosen item posts WM_COMMAND with its id (lParam 0) to
// the window.
#pragma once

#include "platform/user/resources/resources.h"
#include "platform/user/user.h"

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Frees the menu and its popups.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// flags: MF_STRING, MF_SEPARATOR, MF_POPUP (id is then the popup's handle),
// MF_GRAYED, MF_DISABLED, MF_CHECKED.
BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text);  // MF_BYPOSITION or MF_BYCOMMAND
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // 0xFFFF for a popup or a bad position
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // 0xFFFF when there is no such item
// Return the previous state, 0xFFFF when there is no such item.
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);  // MF_ENABLED, MF_GRAYED, MF_DISABLED
UINT CheckMenuItem(HMENU menu, UINT item, UINT check);    // MF_CHECKED or MF_UNCHECKED

constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;

// The menu resource of that name as a new menu bar; 0 (and a line on
// stderr) when the program has none.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU LoadMenuIndirect(const MenuResource* menu);

// Draws the menu bar and works menus for windows that have one; installed
// when the platform starts.
void InstallMenuManager();

// Whether a menu is being worked right now (its own loop runs).
bool IsMenuActive();
