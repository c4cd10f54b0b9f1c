// Whether a program starts the accessibility bridge. Settings first:
// NO_AT_BRIDGE=1 (the switch GTK programs read too) keeps it off whatever
// else says; PLATFORM_ACCESSIBILITY=1 (or on) starts it, =0 (or off) keeps
// it off; otherwise the desktop decides: its accessibility bus says
// whether a screen reader or another assistive technology is enabled
// (org.a11y.Status IsEnabled or ScreenReaderEnabled, accessibility_bus.h).
#pragma once

#include <string>

enum class AccessibilityChoice { Off, On, AskDesktop };

// From the two settings' values (null: not set). A value of
// PLATFORM_ACCESSIBILITY that means neither gives a line in `warning` and
// leaves the choice to the desktop.
AccessibilityChoice ChooseAccessibility(const char* noAtBridge, const char* platformSetting, std::string* warning);
