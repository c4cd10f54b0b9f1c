#include "platform/programs/progman/program_shell.h"

#include <cerrno>
#include <utility>

#include "platform/kernel/file_system.h"
#include "platform/programs/progman/desktop_entries.h"
#include "platform/programs/progman/groups_file.h"
#include "platform/programs/progman/safe_file.h"

ProgramShell::ProgramShell(ShellFolders folders) : folders_(std::move(folders)) {}

std::string ProgramShell::GroupsFilePath() const {
  return folders_.data.empty() ? std::string() : folders_.data + "/" + kGroupsFileName;
}

bool ProgramShell::Load(std::string* error) {
  state_ = ShellState{};
  unreadable_.clear();
  republishNext_ = 0;
  republishError_.clear();
  const std::string path = GroupsFilePath();
  if (path.empty()) return true;
  std::string text;
  bool missing = false;
  if (!ReadWholeFile(path, text, &missing)) {
    if (missing) return true;
    // The groups are there but out of reach (no read permission, a folder
    // of that name): a save now would put the next request's group in
    // place of all of them.
    unreadable_ = path + ": cannot be read";
    if (error) *error = unreadable_;
    return false;
  }
  int skipped = 0;
  const bool understood = ParseGroups(text, state_, &skipped);
  // Keep the whole file for the user before anything can overwrite it.
  if (!understood || skipped > 0) KeepDamagedFile(path);
  return true;
}

// Moves the file to the first free name of "groups.damaged",
// "groups.damaged.2", ..., so that a copy kept earlier is never replaced.
// The new name is taken exclusively (a second link, then the old name
// goes); where the file system has no links, a name found free is used.
void ProgramShell::KeepDamagedFile(const std::string& path) {
  constexpr int kMostCopies = 1000;
  FileSystem& fs = CurrentFileSystem();
  for (int copy = 1; copy <= kMostCopies; ++copy) {
    const std::string kept = folders_.data + "/groups.damaged" + (copy == 1 ? "" : "." + std::to_string(copy));
    const long linked = fs.Link(path, kept);
    if (linked == 0) {
      fs.Unlink(path);
      return;
    }
    if (linked == -EEXIST) continue;
    std::string target;
    if (fs.ReadLink(kept, target) == -ENOENT) {
      fs.Rename(path, kept);
      return;
    }
  }
}

bool ProgramShell::Publish(const ProgramGroup& group, std::string* error) {
  for (const std::string* folder : {&folders_.applications, &folders_.directories, &folders_.mergedMenus})
    if (!EnsureFolder(*folder, error)) return false;
  for (const ProgramItem& item : group.items) {
    ItemProgram program;
    if (!ResolveItemProgram(item.commandLine, program, error)) return false;
    if (!WriteFileAtomically(folders_.applications + "/" + ItemFileName(group, item),
                             DesktopEntryText(group, item, program), error))
      return false;
  }
  const std::string stem = GroupFileStem(group);
  return WriteFileAtomically(folders_.directories + "/" + stem + ".directory", DirectoryEntryText(group), error) &&
         WriteFileAtomically(folders_.mergedMenus + "/" + stem + ".menu", MergedMenuText(group), error);
}

bool ProgramShell::RepublishSome(std::chrono::milliseconds slice, std::string* error) {
  const auto end = std::chrono::steady_clock::now() + slice;
  while (RepublishPending()) {
    std::string why;
    if (!Publish(state_.groups[republishNext_++], &why)) republishError_ = why;
    if (std::chrono::steady_clock::now() >= end) break;
  }
  if (RepublishPending() || republishError_.empty()) return true;
  if (error) *error = republishError_;
  republishError_.clear();
  return false;
}

ExecuteOutcome ProgramShell::Execute(std::string_view text) {
  // Groups that could not be read at start are looked for again: the user
  // may have mended the file; while they stay unreadable nothing is saved.
  if (!unreadable_.empty() && !Load()) {
    ExecuteOutcome refused;
    refused.error = unreadable_ + "; nothing is changed so that its groups are not lost";
    return refused;
  }
  ExecuteOutcome outcome = RunExecuteRequest(state_, text);
  if (!outcome.ok) return outcome;
  const std::string path = GroupsFilePath();
  std::string why;
  if (path.empty()) why = "no data folder (neither a setting nor a home folder)";
  if (path.empty() || !EnsureFolder(folders_.data, &why) ||
      !WriteFileAtomically(path, FormatGroups(outcome.state), &why, LinkHandling::WriteThrough)) {
    ExecuteOutcome failed;
    failed.error = why;
    return failed;
  }
  // A group gone shifts those after it under the pass's cursor: the pass
  // starts again rather than miss one (publishing twice changes nothing).
  if (RepublishPending() && outcome.state.groups.size() < state_.groups.size()) republishNext_ = 0;
  state_ = outcome.state;
  for (const std::string& name : outcome.changedGroups) {
    const int index = FindGroup(state_, name);
    if (index >= 0 && !Publish(state_.groups[static_cast<size_t>(index)], &why)) {
      outcome.ok = false;
      outcome.error = "the desktop's menus could not be updated: " + why;
    }
  }
  return outcome;
}
