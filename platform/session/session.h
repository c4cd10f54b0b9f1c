// Membership of this process in the session of its user: the programs of one
// user on one machine, reached through a private folder (see session_dir.h).
// Every other call of the session layer joins on first use; a program entry
// calls JoinSession first so that its module name is recorded.
#pragma once

#include <string>

#include "platform/kernel/types.h"

// Joins the session as a process of `module` (nullptr: the base name of the
// executable). False when no private session folder can be had; the reason
// is in SessionError(). Joining again does nothing and returns true.
bool JoinSession(const char* module = nullptr);

// Leaves the session: releases this process's handles and files, and when it
// is the last process, removes every file of the session. Runs by itself at
// normal exit.
void LeaveSession();

// Non-zero when another live process of the same module was in the session
// when this one joined: the previous instance handed to the program entry.
HINSTANCE GetPreviousInstance();

// The session folder, or empty when the session is unavailable.
std::string SessionDirectory();
std::string SessionError();
