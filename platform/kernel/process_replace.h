// Runs another program in place of the calling process (exec): same process
// id, same current folder and environment, so its exit status is the
// caller's. Used by the `quillet` command to become the reminder.
#pragma once

#include <string>
#include <vector>

// Returns only when the program could not be started, with the reason.
std::string ReplaceProcessWith(const std::string& path, const std::vector<std::string>& arguments);
