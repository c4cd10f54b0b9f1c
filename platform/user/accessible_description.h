// What a window tells a screen reader about content no window class knows:
// the answer to WM_GETOBJECT (messages.h). A window that draws its own
// content (a calendar grid, a clock, a help topic) fills the description
// it is sent and returns TRUE; DefWindowProc answers FALSE, and the window
// is then described by its class and styles alone (platform/accessibility).
//
//   SendMessage(hwnd, WM_GETOBJECT, 0, PtrToLParam(&description));
//
// The elements are the parts the window draws, in reading order, each with
// its place in the window's client area. An element with an action names
// it; the accessibility layer asks for it with WM_ACCESSIBLEACTION, wParam
// the element's index, and the window does what a click on it would do.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/types.h"
#include "platform/user/messages.h"


// What an element (or the window itself) is. Ours, not the numbers of any
// other platform.
enum class AccessibleRole : WORD {
  None = 0,    // the window itself: as its class is described
  Alert,       // a message box
  Calendar,    // a month: days as its cells
  Cell,        // a day of a calendar, a cell of a grid
  Document,    // text to read (a help topic), its text in `text`
  Label,       // a short text that is read, its text as the name
  Link,        // a jump inside a document
  Panel,       // a group of other parts
};

// States an element (or the window) adds to those of its class.
constexpr DWORD ACCESSIBLE_STATE_SELECTED = 0x0001;
constexpr DWORD ACCESSIBLE_STATE_FOCUSED = 0x0002;
constexpr DWORD ACCESSIBLE_STATE_FOCUSABLE = 0x0004;
constexpr DWORD ACCESSIBLE_STATE_SELECTABLE = 0x0008;
constexpr DWORD ACCESSIBLE_STATE_UNAVAILABLE = 0x0010;  // shown, but does nothing now

struct AccessibleElement {
  AccessibleRole role = AccessibleRole::Label;
  std::string name;  // in the platform's code page
  RECT rect{};       // client coordinates of the window
  DWORD states = 0;
  // The element that holds this one (an index into the elements), -1 for
  // the window itself; always an earlier element.
  int parent = -1;
  std::string action;  // the name of its one action ("click"); empty for none
};

struct AccessibleDescription {
  AccessibleRole role = AccessibleRole::None;  // None: as the class says
  std::string name;                            // empty: the window's text
  std::string text;                            // the content of a Document
  DWORD states = 0;
  std::vector<AccessibleElement> elements;
};
