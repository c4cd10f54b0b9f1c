// Starting the accessibility bridge in a program: decided once, at start
// (accessibility_choice.h), and only then is the bridge's shared library,
// with GLib, ATK and the AT-SPI bridge under it, loaded with dlopen. With
// it off a program maps none of them. The program entry runs this as a
// start-up step, once the display is open and before WinMain.
#pragma once

#include "platform/accessibility/accessibility_host.h"

// The bridge library's file name, looked for where the platform's
// programs are (next to the program when installed; the build's programs
// folder from the build).
inline constexpr const char* kAccessibilityBridgeLibrary = "libplatform-accessibility.so";

// The table of the platform's calls the bridge reads the windows through.
AccessibilityHost PlatformAccessibilityHost(const char* programName);

// Starts the bridge when the settings or the desktop ask for it; says on
// stderr why not when it was asked for and cannot start. True when it runs.
bool StartAccessibilityIfWanted();
