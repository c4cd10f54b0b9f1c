// The help viewer program from its argument to its end:
//
//   HelpFileFullPath      the argument made absolute (the name the lock,
//                         the title and the messages use)
//   OpenHelpFileOrReport  reads the file, or reports in the viewer's own
//                         message box why it cannot be shown
//   AskRunningViewer      hands the file to a viewer already showing it
//   RunViewerProgram      all of it, then the viewer's message loop
#pragma once

#include <string>

#include "platform/programs/winhelp/help_file.h"
#include "platform/programs/winhelp/viewer_lock.h"

std::string HelpFileFullPath(const std::string& argument);

// True with the file in `file`; false after the message box was shown.
bool OpenHelpFileOrReport(const std::string& fullPath, HelpFile* file);

// Tries for up to `waitMs` to become the file's viewer or to reach the one
// that is: true when a running viewer took the file over (this process is
// then done); false when this process should show it (`lock` then holds
// the lock, or none could be had).
bool AskRunningViewer(const std::string& fullPath, ViewerLock& lock, int waitMs);

// `argument`: the help file as given on the command line (empty: none).
// Returns the exit code: 0, 1 for a file that cannot be shown, 2 without
// a file.
int RunViewerProgram(const std::string& argument, int show);
