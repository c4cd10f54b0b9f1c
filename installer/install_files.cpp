#include "installer/install_files.h"

#include <array>
#include <memory>
#include <vector>

#include "installer/progress_label.h"
#include "installer/scoped_dos_file.h"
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
      copied_ += lengths_[index];
      progress_(ProgressLabel(copied_, total_));
      return InstallFailure::None;
    }
    ScopedDosFile target;
    if (file.keepExisting) {
      // Made only where no file of that name is: the user's own stays.
      const WORD created = DosCreateNew(path, target.handle);
      if (created == DOS_FILE_EXISTS) {
        if (!IsReadableFile(path)) return InstallFailure::DestinationFile;
        copied_ += lengths_[index];
        progress_(ProgressLabel(copied_, total_));
        return InstallFailure::None;
      }
      if (created != DOS_OK) return InstallFailure::DestinationFile;
    } else if (DosCreate(path, target.handle) != DOS_OK) {
      return InstallFailure::DestinationFile;
    }

    for (;;) {
      std::size_t got = 0;
      if (DosRead(source.handle, copyBuffer, kCopyBlockSize, got) != DOS_OK) return InstallFailure::SourceFile;
      copied_ += static_cast<double>(got);
      // A short write (a full disk) comes back as a write error.
      if (got > 0 && DosWrite(target.handle, copyBuffer, got) != DOS_OK) return InstallFailure::DestinationFile;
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
