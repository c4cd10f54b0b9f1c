// The rules for names that come from execute requests (group names and
// item captions), and the one way such a name becomes part of a file name.
//
//   kMaxNameLength   the longest group name or caption, in characters of
//                    the platform's code page
//   IsControlCharacterAt  whether a control character begins at a place
//   IsAcceptableName not empty, not too long, no control character, no
//                    slash or backslash, not "." or ".."
//   SameName         names compare without regard to case
//   SafeFileStem     a file-name stem of letters, digits and '-' only,
//                    with a hash of the whole name so that names differing
//                    only in other characters stay apart
#pragma once

#include <string>
#include <string_view>

constexpr size_t kMaxNameLength = 255;

// A control character begins at `at`, in the platform's code page: a byte
// below 0x20, 0x7F, or one of the five bytes Windows-1252 leaves undefined
// when it is a character by itself; a C1 control (U+0080 to U+009F) when it
// is a character of several bytes (UTF-8), whose other bytes may be any of
// those five. `length` gets the character's bytes.
bool IsControlCharacterAt(std::string_view text, size_t at, size_t& length);

// False, with the reason in `why` ("a slash ('/') is not allowed"), for a
// name that breaks the rules.
bool IsAcceptableName(std::string_view name, std::string* why = nullptr);

bool SameName(std::string_view a, std::string_view b);

// The name as SameName sees it: two names are the same exactly when their
// keys are equal (for looking names up in a hash table).
std::string NameKey(std::string_view name);

// "Quillet Tools!" -> "quillet-tools-3f2a9c01". Names that are the same
// without regard to case give the same stem.
std::string SafeFileStem(std::string_view name);
