// The cause of a failed file operation in words, for the command's one line
// on stderr: the store and the kernel's file services give DOS error
// numbers (platform/kernel/dos_error.h), which say little to a user.
#pragma once

#include <string>

// "access denied (DOS error 5)"; an unknown number is given as the number.
std::string DosErrorText(int errorNumber);
