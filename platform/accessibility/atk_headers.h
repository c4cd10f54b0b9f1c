// ATK and GLib, included after the platform's types: GLib defines TRUE and
// FALSE as macros only where they are not defined yet, and the platform
// declares them as constants, which a macro defined first would break.
#pragma once

#include "platform/kernel/types.h"

#include <atk/atk.h>
