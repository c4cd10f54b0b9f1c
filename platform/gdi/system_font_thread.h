// The System font realized on a thread of its own while a program starts
// (RealizeSystemFontEarly), and that thread ended on every way out.
//
// A program may end by exit() at any moment of its start: a second start
// that only raises the first copy, a run-time error. exit() runs the exit
// handlers and then the shared libraries' own teardown (a preloaded
// library's too) while other threads go on; a thread still inside
// fontconfig or FreeType then uses what is being torn down and the process
// dies of SIGSEGV instead of ending with its status. So the thread is
// joined first: by FinishSystemFontThread when the program's entry
// returns, and by an exit handler registered just before the thread
// starts, which runs before every handler registered earlier and before the
// libraries' teardown. What the thread makes on its way (the font caches)
// is never torn down, so handlers registered later cannot pull it away.
#pragma once

namespace gdi {

// Starts the thread (once per process; a second call waits for the first
// thread before starting another).
void StartSystemFontThread();

// Waits for the thread; does nothing when none runs or when called on the
// thread itself.
void FinishSystemFontThread();

}  // namespace gdi
