// The run-time error report: a program that meets an I/O error it cannot live
// with (a DOS error number such as 2, 5 or 101) stops here. The windowing layer
// installs a reporter that shows a message box; without one the report goes
// to stderr. Either way the process then exits with the error number.
#pragma once

using RunTimeErrorReporter = void (*)(int errorNumber);

// Replaces the reporter; returns the previous one. nullptr restores stderr.
RunTimeErrorReporter SetRunTimeErrorReporter(RunTimeErrorReporter reporter);

[[noreturn]] void RunTimeError(int errorNumber);
