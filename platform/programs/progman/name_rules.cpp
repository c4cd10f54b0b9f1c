/*
 * Decides which names are accepted, when two are the same, and how one becomes a file-name stem.
 * The acceptance check walks a name by whole characters of the platform's code page, whereas
 * comparing, keying and hashing go byte by byte through Lower. That shared folding is why names
 * equal under SameName have equal keys and equal stems, so all of them must keep using the same
 * one.
 */
#include "platform/programs/progman/name_rules.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/kernel/code_page.h"

namespace {

constexpr size_t kMaxStemWords = 40;  // letters of the readable part of a stem

// Folds ASCII only. Bytes from 0x80 up stay as they are, so accented letters that differ in case
// make different names.
unsigned char Lower(unsigned char c) { return c < 0x80 ? static_cast<unsigned char>(std::tolower(c)) : c; }

bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}


// FNV-1a over the lower-cased bytes.
std::uint32_t NameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : name) {
    hash ^= Lower(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

bool IsControlCharacterAt(std::string_view text, std::size_t at, std::size_t& length) {
  const char32_t code = CharAt(text, at, length, PlatformCodePage());
  // In UTF-8, U+00C1 is the bytes C3 81; judging its code instead of its bytes keeps the 81 from
  // counting as a control.
  if (length == 1) return IsControl(static_cast<unsigned char>(text[at]));
  return code >= 0x80 && code <= 0x9F;
}

bool IsAcceptableName(std::string_view name, std::string* why) {
  auto refuse = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (name.empty()) return refuse("it is empty");
  if (CharCount(name) > kMaxNameLength)
    return refuse("it is longer than " + std::to_string(kMaxNameLength) + " characters");
  if (name == "." || name == "..") return refuse("\"" + std::string(name) + "\" names a folder");
  for (std::size_t at = 0, length = 1; at < name.size(); at += length) {
    if (IsControlCharacterAt(name, at, length)) return refuse("a control character is not allowed");
    const auto c = static_cast<unsigned char>(name[at]);
    if (c == '/') return refuse("a slash ('/') is not allowed: it separates folders in file paths");
    if (c == '\\') return refuse("a backslash ('\\') is not allowed: it separates folders in DOS paths");
  }
  return true;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(static_cast<unsigned char>(a[i])) != Lower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string NameKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (unsigned char c : name) key += static_cast<char>(Lower(c));
  return key;
}

// "C++ (2)" gives "c-2" before the hash: a run of other bytes becomes one '-', and dashes at
// either end are dropped. The readable part stops at 40 characters, but the hash covers the whole
// name; the result has at most 49.
std::string SafeFileStem(std::string_view name) {
  std::string stem;
  for (unsigned char c : name) {
    if (stem.size() >= kMaxStemWords) break;
    if (c < 0x80 && std::isalnum(c))
      stem += static_cast<char>(Lower(c));
    else if (!stem.empty() && stem.back() != '-')
      stem += '-';
  }
  while (!stem.empty() && stem.back() == '-') stem.pop_back();
  // Reached for a name without ASCII letters or digits, such as "!!!".
  if (stem.empty()) stem = "x";
  char hash[16];
  std::snprintf(hash, sizeof hash, "-%08x", static_cast<unsigned>(NameHash(name)));
  return stem + hash;
}
