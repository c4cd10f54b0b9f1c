// Puts the platform's standard user-interface parts in place: the control
// classes, the dialog class, the message box behind MessageBox, the menu
// manager behind the menu bar, and the run-time error report as a message
// box. Runs by itself when a program starts (see startup.cpp); calling it
// again changes nothing.
#pragma once

void InstallStandardUserParts();
