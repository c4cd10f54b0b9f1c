/*
 * Turns an SDL key into a virtual-key code and, for some keys and modifiers, a 1252 byte.
 * VirtualKeyFromSdl goes by what the layout makes of the key first and by the key's place last.
 * TypedByKey takes such a code, so keypad Enter types the same as the main one. TextBelongsToKey
 * looks at the modifiers alone to tell whether a text event is to be dropped. The functions keep
 * no state between calls.
 */
#include "platform/display/sdl/key_map.h"

#include <iterator>

#include "platform/display/virtual_keys.h"

namespace sdl {

namespace {

struct KeyEntry {
  SDL_Keycode key;
  UINT virtualKey;
};

// Left and right Shift, Ctrl and Alt share one code, so the side is lost here; code that needs it
// has to read SDL's modifier bits.
constexpr KeyEntry kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},   {SDLK_TAB, VK_TAB},          {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},  {SDLK_RETURN2, VK_RETURN},   {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},      {SDLK_PAGEUP, VK_PRIOR},     {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},          {SDLK_HOME, VK_HOME},        {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},            {SDLK_RIGHT, VK_RIGHT},      {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},    {SDLK_DELETE, VK_DELETE},    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},     {SDLK_LCTRL, VK_CONTROL},    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},        {SDLK_RALT, VK_MENU},        {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL}, {SDLK_NUMLOCKCLEAR, VK_NUMLOCK}, {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_F1, VK_F1},            {SDLK_F2, VK_F2},            {SDLK_F3, VK_F3},
    {SDLK_F4, VK_F4},            {SDLK_F5, VK_F5},            {SDLK_F6, VK_F6},
    {SDLK_F7, VK_F7},            {SDLK_F8, VK_F8},            {SDLK_F9, VK_F9},
    {SDLK_F10, VK_F10},          {SDLK_F11, VK_F11},          {SDLK_F12, VK_F12},
    {SDLK_KP_0, VK_NUMPAD0},     {SDLK_KP_1, VK_NUMPAD0 + 1}, {SDLK_KP_2, VK_NUMPAD0 + 2},
    {SDLK_KP_3, VK_NUMPAD0 + 3}, {SDLK_KP_4, VK_NUMPAD0 + 4}, {SDLK_KP_5, VK_NUMPAD0 + 5},
    {SDLK_KP_6, VK_NUMPAD0 + 6}, {SDLK_KP_7, VK_NUMPAD0 + 7}, {SDLK_KP_8, VK_NUMPAD0 + 8},
    {SDLK_KP_9, VK_NUMPAD0 + 9}, {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT}, {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_KP_DIVIDE, VK_DIVIDE},
};

}  // namespace

UINT VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode) {
  // Letters and digits follow the layout (the key that types 'a' is 'A').
  if (key >= 'a' && key <= 'z') return static_cast<UINT>(key - 'a' + 'A');
  if (key >= '0' && key <= '9') return static_cast<UINT>(key);
  for (const KeyEntry& entry : kKeys)
    if (entry.key == key) return entry.virtualKey;
  // Layouts whose letter or digit keys type other characters (the French
  // digit row) still give these keys their place's code.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<UINT>('A' + (scancode - SDL_SCANCODE_A));
  // SDL numbers the digit row 1 to 9 and then 0, so 0 needs its own test. The French key that
  // types '&' sits at SDL_SCANCODE_1 and becomes '1'.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return static_cast<UINT>('1' + (scancode - SDL_SCANCODE_1));
  if (scancode == SDL_SCANCODE_0) return '0';
  return 0;
}

BYTE TypedByKey(UINT virtualKey, Uint16 modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_LALT) != 0;
  // Shift and Caps Lock cancel out: both together give a small letter.
  const bool upper = ((modifiers & KMOD_SHIFT) != 0) != ((modifiers & KMOD_CAPS) != 0);
  switch (virtualKey) {
    case VK_RETURN: return ctrl ? 0x0A : '\r';
    case VK_TAB: return ctrl ? 0 : '\t';
    case VK_BACK: return ctrl ? 0x7F : '\b';
    case VK_ESCAPE: return 0x1B;
    default: break;
  }
  const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
  const bool digit = virtualKey >= '0' && virtualKey <= '9';
  // Keeps the low five bits: Ctrl+C is 0x43 & 0x1F = 0x03. Ctrl with left Alt fails this test and
  // the next and ends at 0.
  if (ctrl && !alt && letter) return static_cast<BYTE>(virtualKey & 0x1F);
  // Alt+A gives 'a', or 'A' with Shift, while a digit stays itself. Keypad digits have codes
  // outside '0' to '9' and end at 0.
  if (alt && !ctrl && (letter || digit))
    return static_cast<BYTE>(letter && !upper ? virtualKey - 'A' + 'a' : virtualKey);
  return 0;
}

bool TextBelongsToKey(Uint16 modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool leftAlt = (modifiers & KMOD_LALT) != 0;
  const bool rightAlt = (modifiers & KMOD_RALT) != 0;
  // Ctrl with right Alt is AltGr on some systems: its text is real text.
  return leftAlt || (ctrl && !rightAlt);
}

}  // namespace sdl
