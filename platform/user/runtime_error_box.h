// The run-time error report as a message box: installs the reporter that
// platform/kernel/runtime_error.h calls, so a fatal I/O error shows
// "Run-time error N." in a stop box before the process exits with N.
#pragma once

void InstallRunTimeErrorBox();
