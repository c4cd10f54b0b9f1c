// The desktop's accessibility switch: the session bus's accessibility bus
// service (org.a11y.Bus) says through its org.a11y.Status properties
// whether an assistive technology is enabled, as GTK and Qt programs ask
// it. The service is not started for it: a desktop whose service does not
// run has no screen reader either.
//
// What it costs a program nobody reads: with no session bus, nothing but
// looking at two variables (and the runtime folder's socket). With one on
// a Unix socket (every desktop's), one connection on a plain socket with
// the few messages written and read here (dbus_messages.h), in one round
// trip: authentication, Hello and both properties asked at once, the
// socket closed on the answer. A D-Bus library would leave its code
// resident in the program for the rest of its run (some 0.4 MB of
// libsystemd's pages for sd-bus); only a bus on another transport is asked
// through sd-bus.
#pragma once

// False without a session bus, without the service, or when it says no
// (or does not answer within half a second).
bool DesktopAccessibilityEnabled();
