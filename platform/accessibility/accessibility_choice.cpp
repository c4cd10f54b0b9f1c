/*
 * Turns two setting strings into a choice by exact comparison, leaving it to the caller to ask the
 * desktop.
 */
#include "platform/accessibility/accessibility_choice.h"

#include <string_view>

namespace {

struct SettingWord {
  std::string_view word;
  AccessibilityChoice choice;
};
constexpr SettingWord kWords[] = {
    {"1", AccessibilityChoice::On},   {"on", AccessibilityChoice::On},   {"yes", AccessibilityChoice::On},
    {"0", AccessibilityChoice::Off},  {"off", AccessibilityChoice::Off}, {"no", AccessibilityChoice::Off},
};

}  // namespace

AccessibilityChoice ChooseAccessibility(const char* noAtBridge, const char* platformSetting, std::string* warning) {
  if (noAtBridge && std::string_view(noAtBridge) == "1") return AccessibilityChoice::Off;
  // Null becomes an empty view, so unset and empty both defer to the desktop without a warning.
  const std::string_view setting = platformSetting ? platformSetting : "";
  if (setting.empty()) return AccessibilityChoice::AskDesktop;
  // Case and spaces count: "ON" matches no entry and ends in the warning.
  for (const SettingWord& w : kWords)
    if (w.word == setting) return w.choice;
  // Written only here; other returns leave the caller's string untouched.
  if (warning)
    *warning = "PLATFORM_ACCESSIBILITY must be 1 or 0 (on or off), not \"" + std::string(setting) +
               "\"; the desktop's setting decides";
  return AccessibilityChoice::AskDesktop;
}
