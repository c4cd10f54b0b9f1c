// Folders for one test or benchmark:
//   CurrentFolder  makes a folder the current folder for the life of the
//                  object, then puts back the one that was current
//   ScratchFolder  a new, empty folder of its own under the system's
//                  temporary folder, current for the life of the object
//                  (or a folder made inside it), then removed with
//                  everything in it
// Many tests and programs read and write relative names, so a test that
// leaves a changed current folder or a stray folder behind spoils the tests
// after it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

class CurrentFolder {
 public:
  // Throws std::filesystem::filesystem_error when `folder` cannot be entered.
  explicit CurrentFolder(const std::filesystem::path& folder);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

class ScratchFolder {
 public:
  // The folder is named `label` (the program's name when it is empty;
  // letters, digits, '.', '-' and '_', any other character becomes '_')
  // and six random characters, which keeps parallel runs apart and tells
  // whose a left-over folder is. `current`,
  // when given, is a relative path of a folder made inside it that is
  // current instead. Throws std::runtime_error when the folder cannot be
  // made (std::invalid_argument for an absolute `current`).
  explicit ScratchFolder(std::string_view label = {}, const std::filesystem::path& current = {});
  // The previous current folder is current again; then the folder goes,
  // read-only files and folders too (symbolic links are removed, never
  // followed).
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
  std::optional<CurrentFolder> current_;
};
