// The session's shell: the program that answers DDE for "progman" (the
// platform's progman, or another named by PLATFORM_SHELL). As on the
// original system the shell is always there: a program that broadcasts a
// DDE initiate while no process of the session has registered as the shell
// has it started first.
//
//   RegisterSessionShell   this process becomes the shell (one at a time)
//   SessionHasShell        whether a live process of the session is the shell
//   EnsureSessionShell     starts the shell when there is none and waits
//                          while it starts, until it has registered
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

// Called before a DDE initiate is broadcast (session_windows.cpp). The
// started shell is waited for while it runs (however long it reads its
// groups), answering what others send meanwhile; the wait ends at once
// when it exits, once it has stayed stopped for the session's answer wait
// (PLATFORM_SESSION_ANSWER_WAIT_MS), and after PLATFORM_SHELL_START_WAIT_MS
// (60 s) for one that runs and never registers. Each failure (not found,
// not started, exited with which status, stopped, not registered) is a
// line on stderr; the broadcast then goes ahead without it.
void EnsureSessionShell();
