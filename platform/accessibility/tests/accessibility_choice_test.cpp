/*
 * Runs pairs of values for two environment settings through ChooseAccessibility and checks both
 * the choice it returns and whether it wrote a warning. A null entry is an unset variable, which
 * the messages print as "(unset)".
 */
#include <gtest/gtest.h>

#include "platform/accessibility/accessibility_choice.h"

namespace {

struct Case {
  const char* noAtBridge;
  const char* setting;
  AccessibilityChoice expected;
  bool warns;
};

TEST(AccessibilityChoice, SettingsDecideBeforeTheDesktop) {
  const Case cases[] = {
      {nullptr, nullptr, AccessibilityChoice::AskDesktop, false},
      {nullptr, "", AccessibilityChoice::AskDesktop, false},
      {nullptr, "1", AccessibilityChoice::On, false},
      {nullptr, "on", AccessibilityChoice::On, false},
      {nullptr, "0", AccessibilityChoice::Off, false},
      {nullptr, "off", AccessibilityChoice::Off, false},
      {nullptr, "maybe", AccessibilityChoice::AskDesktop, true},
      {"1", "1", AccessibilityChoice::Off, false},  // GTK's switch wins
      {"1", nullptr, AccessibilityChoice::Off, false},
      {"0", "1", AccessibilityChoice::On, false},
      {"0", nullptr, AccessibilityChoice::AskDesktop, false},
  };
  for (const Case& c : cases) {
    // Each case gets its own empty string, so a warning written for one row cannot be counted
    // against the next.
    std::string warning;
    EXPECT_EQ(ChooseAccessibility(c.noAtBridge, c.setting, &warning), c.expected)
        << "NO_AT_BRIDGE=" << (c.noAtBridge ? c.noAtBridge : "(unset)")
        << " PLATFORM_ACCESSIBILITY=" << (c.setting ? c.setting : "(unset)");
    // Only "maybe" is expected to warn. An empty setting is treated like an unset one and stays
    // silent.
    EXPECT_EQ(!warning.empty(), c.warns) << (c.setting ? c.setting : "(unset)") << ": " << warning;
  }
}

}  // namespace
