// How the program meets trouble on its X connection.
//
// X protocol errors are reported, not fatal. SDL 2.26 can leave requests in
// flight for a window it has just destroyed (seen under openbox after
// maximise and restore requests); the error arrives later, and Xlib's
// default handler would end the program with status 1 instead of its own
// exit code. SDL chains its handler to the one installed before it starts
// and puts that one back when it quits, so this is installed first.
//
// A lost connection (the X server ended, the user logged out, an ssh -X
// link went away) ends the program at once with one line on stderr and
// status 1. Xlib's default handler calls exit(), and the exit handlers then
// tear the display down through the dead connection, where Xlib waits for
// replies that never come and spins for good. Here no exit handler runs:
// every file the program keeps is written when it changes, and the session
// and the lock files see the process gone by their locks.
#pragma once

namespace sdl {

void ReportXErrorsInsteadOfExiting();

// Installs the handler for a lost connection (Xlib's I/O error handler).
void EndAtOnceWhenConnectionIsLost();

}  // namespace sdl
