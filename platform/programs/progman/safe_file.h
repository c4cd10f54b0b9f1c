// Files written so that a crash at any moment leaves either the old or the
// new content, never a mix: the bytes go to a temporary file next to the
// target, reach the disk, and the temporary file is renamed over the target
// in one step (then the folder's entry is flushed too). The temporary file
// gets a fresh name and is created exclusively, so that nothing planted in
// the folder (a link to another file, a FIFO) is written through or waited
// on. Every step goes through the platform's file-system seam
// (platform/kernel/file_system.h), so a test can fail any one of them.
//
//   LinkHandling          what becomes of a target that is a symbolic link
//   WriteFileAtomically   replaces one file's content
//   EnsureFolder          makes a folder and its missing parents
//   ReadWholeFile         a file's bytes
#pragma once

#include <string>
#include <string_view>

enum class LinkHandling {
  Replace,       // the link itself is replaced by the new file
  WriteThrough,  // the link stays; the file it leads to is replaced
};

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error = nullptr,
                         LinkHandling links = LinkHandling::Replace);

bool EnsureFolder(const std::string& path, std::string* error = nullptr);

// False when the file cannot be read (a FIFO or a device is refused
// without waiting); `missing` tells a file that does not exist from one
// that cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content, bool* missing = nullptr);
