// The session folder: a private directory shared by the programs of one user,
// holding the shared table, the lock and socket of each process and the
// blocks of shared global memory.
#pragma once

#include <string>

namespace session {

// The folder named by PLATFORM_SESSION_DIR, else "platform-session" under
// $XDG_RUNTIME_DIR, else /tmp/platform-session-<uid>. Created with mode 0700
// when missing. Empty (and `error` filled in) when the folder is not a real
// directory owned by this user with no access for group or others. When the
// usual folder (not one named by PLATFORM_SESSION_DIR) fails so, the reason
// goes to stderr and $HOME/.platform-session is used in its place.
std::string OpenSessionDirectory(std::string* error);

// Checks an existing path the same way (no creation).
bool IsPrivateDirectory(const std::string& path, std::string* error);

}  // namespace session
