// The installation's work on the disk, for a directory already read from
// its entry: the size pass over the source files in the current folder,
// the creation of the target directory, and the copy pass in blocks of
// 1024 bytes through one buffer, with the progress after every block.
//
// It stops at the first failure. A created directory and the files copied
// so far stay; the file being copied is never left cut short: a file it
// replaces stays as it was, and the partial copy is removed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

inline constexpr std::size_t kCopyBlockSize = 1024;

enum class InstallFailure {
  None,
  SourceFile,       // a source file cannot be opened or read
  DestinationFile,  // a destination file cannot be created or written
  Directory,        // the target directory cannot be made
};

struct InstallOutcome {
  InstallFailure failure = InstallFailure::None;
  // The destination of the program file (in the Windows character set, as
  // typed), once the copy pass has reached it.
  std::string programPath;
  // On a failure: the file that failed (in the Windows character set) and
  // why, in words ("No space left on device"); either may be empty.
  std::string failedFile;
  std::string cause;
};

// Receives the progress text after every block, including the last read of
// each file, which gives 0 bytes.
using ProgressSink = std::function<void(const std::string& text)>;

InstallOutcome InstallFiles(const std::string& directoryText, const ProgressSink& progress);
