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

class Copier {
 public:
  Copier(const std::string& directoryText, const ProgressSink& progress)
      : directoryText_(directoryText), progress_(progress) {}

  InstallOutcome Run() {
    InstallOutcome outcome;
    outcome.failure = SizePass();
    if (outcome.failure == InstallFailure::None) outcome.failure = MakeDirectory();
    if (outcome.failure == InstallFailure::None) outcome.failure = CopyPass(outcome.programPath);
    return outcome;
  }

 private:
  InstallFailure SizePass() {
    std::vector<char> scratch(64 * 1024);
    total_ = 0;
    for (std::size_t i = 0; i < kSourceFileCount; ++i) {
      if (!SourceLength(kSourceFiles[i].name, scratch, lengths_[i])) return InstallFailure::SourceFile;
      total_ += lengths_[i];
    }
    return InstallFailure::None;
  }

  // One directory-creation call: only the last level is made.
  InstallFailure MakeDirectory() {
    std::string path;
    WORD result = FileSystemPath(directoryText_, path);
    if (result == DOS_OK) result = DosMakeDirectory(path);
    for (WORD goOn : kDirectoryResultsToGoOn)
      if (result == goOn) return InstallFailure::None;
    return InstallFailure::Directory;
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
    if (DosOpenRead(AnsiToOem(file.name), source.handle) != DOS_OK) return InstallFailure::SourceFile;

    std::string path;
    if (FileSystemPath(destination, path) != DOS_OK) return InstallFailure::DestinationFile;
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
        if (!IsReadableFile(path)) return InstallFailure::DestinationFile;
        return CountWithoutCopy(index);
      }
      if (created != DOS_OK) return InstallFailure::DestinationFile;
      return CopyBlocks(source, target, copyBuffer);
    }
    return Replace(path, source, copyBuffer);
  }

  // Puts a new copy at `path` without writing through whatever is there: a
  // file of a fresh name is written and then renamed over the name. Only a
  // regular file the user may write is replaced; a link (which would lead
  // the copy to another file), a pipe, a device or a read-only file is not.
  InstallFailure Replace(const std::string& path, ScopedDosFile& source, char* copyBuffer) {
    {
      ScopedDosFile existing;
      const WORD opened = DosOpenWriteExisting(path, existing.handle);
      if (opened != DOS_OK && opened != DOS_FILE_NOT_FOUND) return InstallFailure::DestinationFile;
    }
    std::string temporary;
    ScopedDosFile target;
    if (DosCreateTemporary(path, temporary, target.handle) != DOS_OK) return InstallFailure::DestinationFile;
    const InstallFailure copied = CopyBlocks(source, target, copyBuffer);
    // A copy cut short by a failure still takes the name: what was written
    // stays, as an emptied and partly written file would.
    if (DosRename(temporary, path) != DOS_OK) {
      DosDelete(temporary);
      return copied != InstallFailure::None ? copied : InstallFailure::DestinationFile;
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
  // progress after each, and closes both.
  InstallFailure CopyBlocks(ScopedDosFile& source, ScopedDosFile& target, char* copyBuffer) {
    for (;;) {
      std::size_t got = 0;
      if (DosRead(source.handle, copyBuffer, kCopyBlockSize, got) != DOS_OK) {
        target.Close();
        return InstallFailure::SourceFile;
      }
      copied_ += static_cast<double>(got);
      // A short write (a full disk) comes back as a write error.
      if (got > 0 && DosWrite(target.handle, copyBuffer, got) != DOS_OK) {
        target.Close();
        return InstallFailure::DestinationFile;
      }
      progress_(ProgressLabel(copied_, total_));
      if (got == 0) break;
    }
    source.Close();
    // The last data may only now fail to reach the disk.
    return target.Close() == DOS_OK ? InstallFailure::None : InstallFailure::DestinationFile;
  }

  const std::string& directoryText_;
  const ProgressSink& progress_;
  std::array<double, kSourceFileCount> lengths_{};
  double total_ = 0;
  double copied_ = 0;
};

}  // namespace

InstallOutcome InstallFiles(const std::string& directoryText, const ProgressSink& progress) {
  return Copier(directoryText, progress).Run();
}
