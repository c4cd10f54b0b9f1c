// The desktop's accessibility switch: the session bus's accessibility bus
// service (org.a11y.Bus) says through its org.a11y.Status properties
// whether an assistive technology is enabled, as GTK and Qt programs ask
// it. One short call on the session bus through sd-bus (libsystemd, which
// every program has loaded already); the service is not started for it: a
// desktop whose service does not run has no screen reader either.
#pragma once

// False without a session bus, without the service, or when it says no.
bool DesktopAccessibilityEnabled();
