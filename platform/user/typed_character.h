// TypedCharacter: the bytes of one typed character put back together.
//
// The display sends a character of several bytes (the UTF-8 code page) as
// that many WM_CHAR, lead byte first. A control, menu or dialog that acts on
// characters holds a lead byte and the bytes after it until the character
// is whole, and then acts on it once, so that it never inserts, searches or
// matches half a character. Under Windows-1252 every byte is a character
// and comes back at once.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/kernel/types.h"

class TypedCharacter {
 public:
  // Takes one WM_CHAR byte and returns what is to be acted on now: nothing
  // while a character is still arriving; the whole character when `byte`
  // ends it; a byte that begins no character of several bytes as itself.
  // Bytes held that `byte` cannot continue come first, as they are (each
  // is a character of one byte by the code page's rule), so none is lost.
  std::string Add(BYTE byte);
  // Forgets a character still arriving (a new text, a lost focus).
  void Clear() { held_.clear(); }
  bool Holding() const { return !held_.empty(); }

 private:
  std::string held_;
};

// Calls `act` with each character of `typed` in turn (a byte that is no
// whole character is one) for as long as it returns true.
void ForEachCharacter(std::string_view typed, const std::function<bool(std::string_view)>& act);
