// X protocol errors are reported, not fatal. SDL 2.26 can leave requests in
// flight for a window it has just destroyed (seen under openbox after
// maximise and restore requests); the error arrives later, and Xlib's
// default handler would end the program with status 1 instead of its own
// exit code. SDL chains its handler to the one installed before it starts
// and puts that one back when it quits, so this is installed first.
#pragma once

namespace sdl {

void ReportXErrorsInsteadOfExiting();

}  // namespace sdl
