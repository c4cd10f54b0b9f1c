// A program's end after its X server goes away, for the end-to-end tests
// of every program: waits until the program shows a window, kills the
// server (XvfbSession::KillServer) and waits for the program to end, ten
// seconds at most (a hang guard: a program that spins or waits for good
// is killed then).
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/testing/xvfb_session.h"

struct EndAfterLostDisplay {
  bool windowShown = false;  // the program showed a window before the server went
  int status = -1;           // its exit status; -1: died of a signal or killed by the guard
  std::string newStderr;     // what it wrote to stderr after the server went
};

// `program` was started with Spawn, its stderr going to `stderrFile`.
EndAfterLostDisplay KillServerUnder(XvfbSession& xvfb, pid_t program, const std::string& stderrFile);
