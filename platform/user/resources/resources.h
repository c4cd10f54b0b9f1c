// Resources compiled into a program: menus, accelerator tables, dialog
// templates and icons, each found by its name. Names compare without regard
// to case (programs name them in upper case, e.g. "MAIN MENU").
//
// A program declares its resources as static objects in a source file that
// is linked into the program itself (not into a static library, whose
// unreferenced objects the linker would drop):
//
//   const CompiledResource kMenu{"MAIN MENU", MenuResource{
//       MenuPopup("&File", {MenuItem("E&xit", 24340)})}};
//   const CompiledResource kKeys{"QUICK KEYS", AcceleratorResource{
//       {FVIRTKEY, VK_F1, 201}}};
//
// They register while the program starts, before WinMain; LoadMenu,
// LoadAccelerators, LoadIcon, CreateDialog and DialogBox look them up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/user/user.h"

// A resource named by number instead of by name (the standard icons).
inline LPCSTR MAKEINTRESOURCE(WORD id) {
  return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) { return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF; }

// ------------------------------------------------------------------ menus

struct MenuItemResource {
  std::string text;  // "&" marks the mnemonic; "\t" starts the key text
  WORD id = 0;
  UINT flags = 0;    // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
  std::vector<MenuItemResource> items;  // a popup's items
};
// The items of the menu bar, each normally a popup.
using MenuResource = std::vector<MenuItemResource>;

MenuItemResource MenuItem(std::string text, WORD id, UINT flags = 0);
MenuItemResource MenuSeparator();
MenuItemResource MenuPopup(std::string text, std::vector<MenuItemResource> items, UINT flags = 0);

// ----------------------------------------------------------- accelerators

using AcceleratorResource = std::vector<ACCEL>;

// ------------------------------------------------------------------ icons

// 32 rows of 32 characters: a hexadecimal digit is a colour of the standard
// 16-colour palette (platform/gdi/palette16.h: 0 black ... F white); '.'
// is transparent.
struct IconResource {
  std::vector<std::string> rows;
};

// ------------------------------------------------------- dialog templates

// Positions and sizes in dialog units: x units are a quarter of the dialog
// font's average character width, y units an eighth of its height.
struct DialogItemTemplate {
  std::string className;  // "BUTTON", "EDIT", "STATIC", "LISTBOX" or a registered class
  std::string text;
  WORD id = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = 0;  // WS_CHILD is implied
  DWORD exStyle = 0;
};

struct DialogTemplate {
  DWORD style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  std::string className;  // empty: the standard dialog class
  std::string menu;       // empty: none
  int pointSize = 0;      // with DS_SETFONT: the font's size in points
  std::string faceName;   // with DS_SETFONT
  std::vector<DialogItemTemplate> items;  // in tab order
};

// ------------------------------------------------------------ registration

struct CompiledResource {
  CompiledResource(const char* name, MenuResource menu);
  CompiledResource(const char* name, AcceleratorResource table);
  CompiledResource(const char* name, IconResource icon);
  CompiledResource(const char* name, DialogTemplate dialog);
};

// nullptr when no resource of that kind has the name.
const MenuResource* FindMenuResource(LPCSTR name);
const AcceleratorResource* FindAcceleratorResource(LPCSTR name);
const IconResource* FindIconResource(LPCSTR name);
const DialogTemplate* FindDialogResource(LPCSTR name);

// A resource name for messages: the text, or "#n" for a number.
std::string ResourceNameText(LPCSTR name);

// ------------------------------------------------------------- loading

// 0 (and a line on stderr) when the program has no such table.
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
