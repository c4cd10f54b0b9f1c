// Mnemonics: the character after "&" in a menu item, a button or a static,
// and the typed character that chooses it, compared whole.
//
// A key is the character's Unicode value with letters of either case made
// one: ASCII letters, and under the UTF-8 code page also the letters of
// Latin-1, Latin Extended-A, Greek and Cyrillic, so that "ω" typed without
// Shift chooses "&Ωμέγα". Under Windows-1252 the key is the byte with
// ASCII letters folded, as the period platform compared them.
#pragma once

#include <cstddef>
#include <string_view>

using MnemonicKey = char32_t;

// The key of the character that begins at `at` (at < text.size());
// `length` gets its length in bytes.
MnemonicKey KeyOfCharacter(std::string_view text, std::size_t at, std::size_t& length);
// The key of a whole typed character (0 for an empty text).
MnemonicKey KeyOfTyped(std::string_view character);
// The key marked by the first "&" that is not "&&" (0 when none).
MnemonicKey MnemonicKeyOf(std::string_view text);
// Each "&" mark's key in turn: true when one of them is `key`.
bool HasMnemonic(std::string_view text, MnemonicKey key);
