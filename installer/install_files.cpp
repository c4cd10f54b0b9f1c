#include "installer/install_files.h"

#include <array>
#include <memory>
#include <vector>

#include "installer/progress_label.h"
#include "platform/kernel/scoped_dos_file.h"
#include "installer/source_files.h"
#include "platform/kernel/ansi_to_oem.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_file.h"
#include "platform/kernel/dos_path.h"

namespace {

// Results of the directory creation that let the installation go on: made
// now, or access denied, which DOS also gives for a name that exists. The
// platform reports an existing name as "file exists"; it means the same.
constexpr std::array<WORD, 3> kDirectoryResultsToGoOn{DOS_OK, DOS_ACCESS_DENIED, DOS_FILE_EXISTS};

// A path as the file system takes it: OEM characters, drive letter mapped.
WORD FileSystemPath(const std::string& windowsPath, std::string& path) {
  return DosPathToLinux(AnsiToOem(windowsPath), path);
}

// The length of a source file, read through since the DOS services give
// no size; false when it cannot be opened or read.
bool SourceLength(const char* name, std::vector<char>& scratch, double& length) {
  ScopedDosFile file;
  if (DosOpenRead(AnsiToOem(name), file.handle) != DOS_OK) return false;
  length = 0;
  for (;;) {
    std::size_t got = 0;
    if (DosRead(file.handle, scratch.data(), scratch.size(), got) != DOS_OK) return false;
    if (got == 0) return true;
    length += static_cast<double>(got);
  }
}

// A file the reminder could read, not a folder or a broken link.
bool IsReadableFile(const std::string& path) {
  ScopedDosFile file;
  return DosOpenRead(path, file.handle) == DOS_OK;
}

// Results of the look at a name about to be replaced that let the copy go
// on: a regular file the user may write, a running program's file (which
// the program keeps open; the name gets the new file and the running copy
// keeps the old one, as any Linux installer replaces a program), or no file.
constexpr std::array<WORD, 3> kReplaceableResults{DOS_OK, DOS_SHARING_VIOLATION, DOS_FILE_NOT_FOUND};

bool IsReplaceable(WORD result) {
  for (WORD ok : kReplaceableResults)
    if (result == ok) return true;
  return false;
}

// Whoever may read the program may run it: Program Manager starts it.
unsigned RunnableMode(unsigned mode) { return mode | ((mode & 0444) >> 2); }

class Copier {
 public:
  Copier(const std::string& directoryText, const ProgressSink& progress)
      : directoryText_(directoryText), progress_(progress) {}

  InstallOutcome Run() {
    InstallOutcome outcome;
    outcome.failure = SizePass();
    if (outcome.failure == InstallFailure::None) outcome.failure = MakeDirectory();
    if (outcome.failure == InstallFailure::None) outcome.failure = CopyPass(outcome.programPath);
    if (outcome.failure != InstallFailure::None) {
      outcome.failedFile = failedFile_;
      outcome.cause = cause_;
    }
    return outcome;
  }

 private:
  InstallFailure SizePass() {
    std::vector<char> scratch(64 * 1024);
    total_ = 0;
    for (std::size_t i = 0; i < kSourceFileCount; ++i) {
      failedFile_ = kSourceFiles[i].name;
      if (!SourceLength(kSourceFiles[i].name, scratch, lengths_[i])) return Failed(InstallFailure::SourceFile);
      total_ += lengths_[i];
    }
    return InstallFailure::None;
  }

  // One directory-creation call: only the last level is made.
  InstallFailure MakeDirectory() {
    failedFile_ = directoryText_;
    std::string path;
    WORD result = FileSystemPath(directoryText_, path);
    if (result == DOS_OK) result = DosMakeDirectory(path);
    for (WORD goOn : kDirectoryResultsToGoOn)
      if (result == goOn) return InstallFailure::None;
    return Failed(InstallFailure::Directory);
  }

  InstallFailure CopyPass(std::string& programPath) {
    const auto copyBuffer = std::make_unique<char[]>(kCopyBlockSize);
    copied_ = 0;
    for (std::size_t i = 0; i < kSourceFileCount; ++i) {
      const std::string destination = directoryText_ + "\\" + kSourceFiles[i].name;
      if (i == kProgramFile) programPath = destination;
      const InstallFailure failure = CopyOne(i, destination, copyBuffer.get());
      if (failure != InstallFailure::None) return failure;
    }
    return InstallFailure::None;
  }

  InstallFailure CopyOne(std::size_t index, const std::string& destination, char* copyBuffer) {
    const SourceFile& file = kSourceFiles[index];
    ScopedDosFile source;
    sourceName_ = file.name;
    failedFile_ = file.name;
    if (DosOpenRead(AnsiToOem(file.name), source.handle) != DOS_OK) return Failed(InstallFailure::SourceFile);

    failedFile_ = destination;
    std::string path;
    if (FileSystemPath(destination, path) != DOS_OK) return Failed(InstallFailure::DestinationFile);
    if (DosSameFile(AnsiToOem(file.name), path)) {
      // Installing into the folder the files come from: each is already in
      // place, and creating it would empty the file being read.
      return CountWithoutCopy(index);
    }
    if (file.keepExisting) {
      // Made only where no file of that name is: the user's own stays.
      ScopedDosFile target;
      const WORD created = DosCreateNew(path, target.handle);
      if (created == DOS_FILE_EXISTS) {
        if (!IsReadableFile(path)) return Failed(InstallFailure::DestinationFile);
        return CountWithoutCopy(index);
      }
      if (created != DOS_OK) return Failed(InstallFailure::DestinationFile);
      const InstallFailure copied = CopyBlocks(source, target, copyBuffer);
      // A new data file cut short is no data: it goes, and a later
      // installation makes it again.
      if (copied != InstallFailure::None) DosDelete(path);
      return copied;
    }
    return Replace(path, index == kProgramFile, source, copyBuffer);
  }

  // Puts a new copy at `path` in one step, so that the name always holds
  // either the old file whole or the new one whole:
  //  1. look at the name without following it or waiting: only a regular
  //     file the user may write, or a running program's file, is replaced;
  //     a link (which would lead the copy to another file), a pipe, a
  //     device or a read-only file is not;
  //  2. remember the old file's mode, which the user may have chosen;
  //  3. remove what killed installations left beside it;
  //  4. write the copy under a fresh name, give it the mode, flush it;
  //  5. on any failure remove that copy: the old file stays as it was;
  //  6. rename the copy over the name.
  InstallFailure Replace(const std::string& path, bool isProgram, ScopedDosFile& source, char* copyBuffer) {
    WORD looked;
    {
      ScopedDosFile existing;
      looked = DosOpenWriteExisting(path, existing.handle);
    }
    if (!IsReplaceable(looked)) return Failed(InstallFailure::DestinationFile);
    DosFileOwnership ownership;
    const bool keepMode = looked != DOS_FILE_NOT_FOUND && DosGetOwnership(path, ownership) == DOS_OK;
    DosDeleteStaleTemporaries(path);

    std::string temporary;
    ScopedDosFile target;
    if (DosCreateTemporary(path, temporary, target.handle) != DOS_OK) return Failed(InstallFailure::DestinationFile);
    InstallFailure copied = InstallFailure::None;
    if (keepMode) {
      if (isProgram) ownership.mode = RunnableMode(ownership.mode);
      if (DosSetOwnership(target.handle, ownership) != DOS_OK) copied = Failed(InstallFailure::DestinationFile);
    }
    if (copied == InstallFailure::None) copied = CopyBlocks(source, target, copyBuffer);
    if (copied == InstallFailure::None && DosRename(temporary, path) != DOS_OK)
      copied = Failed(InstallFailure::DestinationFile);
    if (copied != InstallFailure::None) {
      target.Close();
      DosDelete(temporary);
    }
    return copied;
  }

  // The file is not copied, but its bytes count as done.
  InstallFailure CountWithoutCopy(std::size_t index) {
    copied_ += lengths_[index];
    progress_(ProgressLabel(copied_, total_));
    return InstallFailure::None;
  }

  // Copies the rest of the source into the target in blocks, showing the
  // progress after each, then flushes and closes both.
  InstallFailure CopyBlocks(ScopedDosFile& source, ScopedDosFile& target, char* copyBuffer) {
    for (;;) {
      std::size_t got = 0;
      if (DosRead(source.handle, copyBuffer, kCopyBlockSize, got) != DOS_OK) {
        failedFile_ = sourceName_;
        return Failed(InstallFailure::SourceFile);
      }
      copied_ += static_cast<double>(got);
      // A short write (a full disk) comes back as a write error.
      if (got > 0 && DosWrite(target.handle, copyBuffer, got) != DOS_OK) return Failed(InstallFailure::DestinationFile);
      progress_(ProgressLabel(copied_, total_));
      if (got == 0) break;
    }
    source.Close();
    // The last data may only now fail to reach the disk; a copy that is
    // renamed over a name must be on the disk before it.
    if (DosCommit(target.handle) != DOS_OK) return Failed(InstallFailure::DestinationFile);
    return target.Close() == DOS_OK ? InstallFailure::None : Failed(InstallFailure::DestinationFile);
  }

  // Takes the cause of the DOS service that just failed.
  InstallFailure Failed(InstallFailure failure) {
    cause_ = DosLastErrorCause();
    return failure;
  }

  const std::string& directoryText_;
  const ProgressSink& progress_;
  std::array<double, kSourceFileCount> lengths_{};
  double total_ = 0;
  double copied_ = 0;
  std::string failedFile_;
  std::string sourceName_;
  std::string cause_;
};

}  // namespace

InstallOutcome InstallFiles(const std::string& directoryText, const ProgressSink& progress) {
  return Copier(directoryText, progress).Run();
}
