/*
 * Turns typed chords such as "ctrl+F4" into key codes: ParseChord splits at the plus signs, and
 * ParseKey resolves each part as a character, a name or a number.
 */
#include "platform/programs/spy/key_names.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/kernel/ansi_to_oem.h"

namespace spy {

namespace {

struct KeyName {
  const char* name;
  UINT key;
};

constexpr KeyName kKeys[] = {
    {"BACK", 0x08},   {"BACKSPACE", 0x08}, {"TAB", 0x09},    {"ENTER", 0x0D},  {"RETURN", 0x0D},
    {"SHIFT", 0x10},  {"CTRL", 0x11},      {"CONTROL", 0x11}, {"ALT", 0x12},   {"ESC", 0x1B},
    {"ESCAPE", 0x1B}, {"SPACE", 0x20},     {"PGUP", 0x21},   {"PRIOR", 0x21},  {"PGDN", 0x22},
    {"NEXT", 0x22},   {"END", 0x23},       {"HOME", 0x24},   {"LEFT", 0x25},   {"UP", 0x26},
    {"RIGHT", 0x27},  {"DOWN", 0x28},      {"INSERT", 0x2D}, {"DELETE", 0x2E}, {"DEL", 0x2E},
    {"F1", 0x70},     {"F2", 0x71},        {"F3", 0x72},     {"F4", 0x73},     {"F5", 0x74},
    {"F6", 0x75},     {"F7", 0x76},        {"F8", 0x77},     {"F9", 0x78},     {"F10", 0x79},
    {"F11", 0x7A},    {"F12", 0x7B},
};

// The order matters: a lone digit means its character, so "5" gives 0x35, while "0x5" falls
// through to the number 5.
std::optional<UINT> ParseKey(const std::string& name) {
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
  for (const KeyName& k : kKeys) {
    if (strcasecmp(k.name, name.c_str()) == 0) return k.key;
  }
  if (auto number = ParseNumber(name, 1, 0xFE)) return static_cast<UINT>(*number);
  return std::nullopt;
}

}  // namespace

std::optional<long> ParseNumber(const std::string& text, long min, long max) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so a stale error would refuse a good
  // number.
  errno = 0;
  // Base 0 lets the prefix choose the radix: "0x1B" is 27, "010" is 8.
  long value = std::strtol(text.c_str(), &end, 0);
  if (errno != 0 || *end != 0 || value < min || value > max) return std::nullopt;
  return value;
}

// For "CTRL+F4" the first pass stores 0x11 and moves start to 5; the second finds no plus and
// returns {0x11, 0x73}. One unknown or empty part refuses the whole chord.
std::optional<std::vector<UINT>> ParseChord(const std::string& chord) {
  std::vector<UINT> keys;
  std::size_t start = 0;
  for (;;) {
    std::size_t plus = chord.find('+', start);
    // A lone "+" or one at the end names the plus key itself.
    if (plus == start && plus + 1 == chord.size()) plus = std::string::npos;
    auto key = ParseKey(chord.substr(start, plus == std::string::npos ? plus : plus - start));
    if (!key) return std::nullopt;
    keys.push_back(*key);
    if (plus == std::string::npos) return keys;
    start = plus + 1;
  }
}

std::string TextInCodePage(const std::string& text) { return OemToAnsi(text, '?'); }

}  // namespace spy
