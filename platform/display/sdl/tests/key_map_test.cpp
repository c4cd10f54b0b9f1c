/*
 * Checks with tables how SDL key codes, scancodes and modifier states become virtual keys and
 * typed characters. The tests follow a key press: first its virtual key, then the character that
 * key types by itself, then whether text arriving under the same modifiers belongs to the key.
 * Only plain functions are called, so no window or display is needed.
 */
#include "platform/display/sdl/key_map.h"

#include <gtest/gtest.h>

#include "platform/display/virtual_keys.h"

namespace {

// Key and scancode are separate because a layout can make them disagree; an expected 0 means the
// key has no virtual key here.
struct KeyCase {
  SDL_Keycode key;
  SDL_Scancode scancode;
  UINT expected;
};

// Left and right modifiers share one code, as do both Enter keys. Letters follow the keycode,
// while the digit row falls back on the key's place.
TEST(KeyMap, NativeKeysGiveThePlatformCodes) {
  const KeyCase cases[] = {
      {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
      {SDLK_F12, SDL_SCANCODE_F12, VK_F12},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
      {SDLK_UP, SDL_SCANCODE_UP, VK_UP},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, VK_RIGHT},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VK_NEXT},
      {SDLK_HOME, SDL_SCANCODE_HOME, VK_HOME},
      {SDLK_END, SDL_SCANCODE_END, VK_END},
      {SDLK_TAB, SDL_SCANCODE_TAB, VK_TAB},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, VK_DELETE},
      {SDLK_LALT, SDL_SCANCODE_LALT, VK_MENU},
      {SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, VK_CONTROL},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE},
      {SDLK_a, SDL_SCANCODE_A, 'A'},
      {SDLK_z, SDL_SCANCODE_Z, 'Z'},
      {SDLK_0, SDL_SCANCODE_0, '0'},
      {SDLK_9, SDL_SCANCODE_9, '9'},
      {SDLK_KP_7, SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7},
      // A French layout: the key in the place of '2' types 'é'.
      {0xE9, SDL_SCANCODE_2, '2'},
      // An AZERTY 'a' sits where QWERTY has 'q': the letter counts.
      {SDLK_a, SDL_SCANCODE_Q, 'A'},
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(sdl::VirtualKeyFromSdl(c.key, c.scancode), c.expected) << "SDL key " << c.key;
}

struct TypedCase {
  UINT virtualKey;
  Uint16 modifiers;
  BYTE expected;
};

// Ctrl with a letter gives its control character: 'C' is 0x43, and its low five bits are 0x03.
// Left Alt gives the lower-case letter unless Shift is held. An expected 0 means the key itself
// types nothing, as with a plain 'A'.
TEST(KeyMap, KeysThatTypeWithoutTextEvents) {
  const TypedCase cases[] = {
      {VK_RETURN, KMOD_NONE, '\r'},  {VK_TAB, KMOD_NONE, '\t'},      {VK_BACK, KMOD_NONE, '\b'},
      {VK_ESCAPE, KMOD_NONE, 0x1B},  {'C', KMOD_LCTRL, 0x03},        {'V', KMOD_RCTRL, 0x16},
      {'F', KMOD_LALT, 'f'},         {'F', KMOD_LALT | KMOD_LSHIFT, 'F'}, {'5', KMOD_LALT, '5'},
      {'A', KMOD_NONE, 0},           {'A', KMOD_LSHIFT, 0},          {VK_F5, KMOD_NONE, 0},
      {VK_F5, KMOD_LCTRL, 0},        {VK_LEFT, KMOD_NONE, 0},        {VK_TAB, KMOD_LCTRL, 0},
  };
  for (const TypedCase& c : cases)
    EXPECT_EQ(sdl::TypedByKey(c.virtualKey, c.modifiers), c.expected)
        << "key " << c.virtualKey << " modifiers " << c.modifiers;
}

// The last case matters most: right Alt wins over a held Ctrl, so AltGr characters still count as
// typed text.
TEST(KeyMap, TextOfCtrlAndLeftAltBelongsToTheKeyButAltGrTypes) {
  EXPECT_TRUE(sdl::TextBelongsToKey(KMOD_LCTRL));
  EXPECT_TRUE(sdl::TextBelongsToKey(KMOD_LALT));
  EXPECT_FALSE(sdl::TextBelongsToKey(KMOD_NONE));
  EXPECT_FALSE(sdl::TextBelongsToKey(KMOD_LSHIFT));
  EXPECT_FALSE(sdl::TextBelongsToKey(KMOD_RALT));
  EXPECT_FALSE(sdl::TextBelongsToKey(KMOD_LCTRL | KMOD_RALT));
}

}  // namespace
