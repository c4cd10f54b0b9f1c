// The session's shell: the program that answers DDE for "progman" (the
// platform's progman, or another named by PLATFORM_SHELL). As on the
// original system the shell is always there: a program that broadcasts a
// DDE initiate while no process of the session has registered as the shell
// has it started first.
//
//   RegisterSessionShell   this process becomes the shell (one at a time)
//   SessionHasShell        whether a live process of the session is the shell
//   EnsureSessionShell     starts the shell when there is none and waits,
//                          a few seconds at most, until it has registered
//
// PLATFORM_SHELL: unset or empty starts "progman" (found next to the calling
// program, then in the platform's programs folder; see
// platform/kernel/program_launch.h); a name is found the same way; a path
// (with a slash) is started as it is; "none" starts nothing.
#pragma once

// False when another live process of the session is already the shell, or
// there is no session. The mark goes with the process when it leaves or dies.
bool RegisterSessionShell();

bool SessionHasShell();

// Called before a DDE initiate is broadcast (session_windows.cpp). Reports
// on stderr when the shell cannot be found, started, or does not register
// in time; the broadcast then goes ahead without it.
void EnsureSessionShell();
