// Native keys to the platform's virtual-key codes, and the character a key
// types by itself (keys that SDL reports without text: Enter, Tab,
// Backspace, Escape, and Ctrl or Alt with a letter).
#pragma once

#include <SDL2/SDL_keyboard.h>

#include "platform/kernel/types.h"

namespace sdl {

// 0 for keys the platform has no code for.
UINT VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

// The 1252 byte the key types with these modifiers when SDL sends no text
// for it, or 0 (its text, if any, then comes as a text-input event).
BYTE TypedByKey(UINT virtualKey, Uint16 modifiers);

// True when SDL's text event for this key would repeat what TypedByKey
// already delivered (Ctrl or left Alt held), so it must be dropped.
bool TextBelongsToKey(Uint16 modifiers);

}  // namespace sdl
