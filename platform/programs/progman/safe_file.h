// Files written so that a crash at any moment leaves either the old or the
// new content, never a mix: the bytes go to a temporary file next to the
// target, reach the disk, and the temporary file is renamed over the target
// in one step (then the folder's entry is flushed too). Every step goes
// through the platform's file-system seam (platform/kernel/file_system.h),
// so a test can fail any one of them.
//
//   WriteFileAtomically   replaces one file's content
//   EnsureFolder          makes a folder and its missing parents
//   ReadWholeFile         a file's bytes
#pragma once

#include <string>
#include <string_view>

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error = nullptr);

bool EnsureFolder(const std::string& path, std::string* error = nullptr);

// False when the file cannot be read; `missing` tells a file that does not
// exist from one that cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content, bool* missing = nullptr);
