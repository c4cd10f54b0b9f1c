// DOS paths on Linux. A drive letter names a Linux directory, set by the
// environment variable PLATFORM_DRIVE_<letter> (for example
// PLATFORM_DRIVE_C=/some/dir); drive C is the user's home directory when it
// is not set, and any other drive without a setting does not exist.
// Backslashes become slashes, "." is dropped and ".." goes up one folder but
// never above the drive's root, as on DOS. A path without a drive letter is
// on the current drive (always C:): from its root when it starts with a
// backslash, else relative to the current directory. A path ends at its
// first NUL. Letters keep their case.
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/types.h"

// DOS_OK, or DOS_INVALID_DRIVE for a drive that has no directory.
WORD DosPathToLinux(std::string_view dosPath, std::string& linuxPath);
