// A text with a fixed maximum length in bytes, held in place. Assigning a
// longer text keeps only its first N bytes, the way every text of the
// reminder behaves, cut between two characters of the platform's code page
// (a character of several bytes that does not fit is left out whole).
// Bytes are stored as given.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/kernel/code_page.h"

template <std::size_t N>
class FixedText {
 public:
  FixedText() = default;
  FixedText(std::string_view text) { Assign(text); }  // NOLINT: texts convert freely

  FixedText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  void Assign(std::string_view text) {
    length_ = text.size() <= N ? text.size() : CharBoundaryAtOrBefore(text, N);
    text.copy(chars_.data(), length_);
  }

  std::string_view View() const { return {chars_.data(), length_}; }
  std::string Str() const { return std::string(View()); }
  std::size_t Length() const { return length_; }
  static constexpr std::size_t Capacity() { return N; }

  // The character at 0-based `index`; the caller keeps it below Length().
  char& operator[](std::size_t index) { return chars_[index]; }
  char operator[](std::size_t index) const { return chars_[index]; }

  friend bool operator==(const FixedText& a, const FixedText& b) { return a.View() == b.View(); }
  friend bool operator==(const FixedText& a, std::string_view b) { return a.View() == b; }

 private:
  std::size_t length_ = 0;
  std::array<char, N> chars_{};
};

// `value` right-aligned in `width` characters, padded with blanks; a number
// wider than `width` keeps all its digits.
std::string RightAligned(long value, std::size_t width);
