#include "platform/programs/progman/program_shell.h"

#include <cerrno>
#include <set>
#include <string>
#include <utility>

#include "platform/kernel/file_system.h"
#include "platform/programs/progman/desktop_entries.h"
#include "platform/programs/progman/groups_file.h"
#include "platform/programs/progman/safe_file.h"

ProgramShell::ProgramShell(ShellFolders folders) : folders_(std::move(folders)) {}

// An empty data folder gives an empty path instead of a file in the root folder; Load and Execute
// test for that.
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

namespace {

// Where a group's and an item's menu files lie; Publish writes them there
// and Unpublish removes them from there.
std::string DirectoryEntryPath(const ShellFolders& folders, const ProgramGroup& group) {
  return folders.directories + "/" + GroupFileStem(group) + ".directory";
}
std::string MergedMenuPath(const ShellFolders& folders, const ProgramGroup& group) {
  return folders.mergedMenus + "/" + GroupFileStem(group) + ".menu";
}
std::string DesktopEntryPath(const ShellFolders& folders, const ProgramGroup& group, const ProgramItem& item) {
  return folders.applications + "/" + ItemFileName(group, item);
}

// Every file that the groups of a state are published as. A folder that
// is not known (no home folder) holds none: nothing can be written there.
std::set<std::string> PublishedPaths(const ShellState& state, const ShellFolders& folders) {
  std::set<std::string> paths;
  for (const ProgramGroup& group : state.groups) {
    if (!folders.directories.empty()) paths.insert(DirectoryEntryPath(folders, group));
    if (!folders.mergedMenus.empty()) paths.insert(MergedMenuPath(folders, group));
    if (!folders.applications.empty())
      for (const ProgramItem& item : group.items) paths.insert(DesktopEntryPath(folders, group, item));
  }
  return paths;
}

ExecuteOutcome Failed(std::string why) {
  ExecuteOutcome nothing;
  nothing.error = std::move(why);
  return nothing;
}

}  // namespace

bool ProgramShell::Publish(const ProgramGroup& group, std::string* error) {
  for (const std::string* folder : {&folders_.applications, &folders_.directories, &folders_.mergedMenus})
    if (!EnsureFolder(*folder, error)) return false;
  for (const ProgramItem& item : group.items) {
    ItemProgram program;
    if (!ResolveItemProgram(item.commandLine, program, error)) return false;
    if (!WriteFileAtomically(DesktopEntryPath(folders_, group, item), DesktopEntryText(group, item, program), error))
      return false;
  }
  return WriteFileAtomically(DirectoryEntryPath(folders_, group), DirectoryEntryText(group), error) &&
         WriteFileAtomically(MergedMenuPath(folders_, group), MergedMenuText(group), error);
}

// Removes the files that `before` published and the current groups no
// longer do: those of deleted groups and items. A file of the same name
// that a remaining group or item still uses stays. A file already gone is
// no failure; every other file is still tried after one fails.
bool ProgramShell::Unpublish(const ShellState& before, std::string* error) {
  const std::set<std::string> kept = PublishedPaths(state_, folders_);
  FileSystem& fs = CurrentFileSystem();
  bool ok = true;
  for (const std::string& path : PublishedPaths(before, folders_)) {
    if (kept.count(path)) continue;
    const long removed = fs.Unlink(path);
    if (removed < 0 && removed != -ENOENT) {
      if (error) *error = path + ": cannot be removed (error " + std::to_string(-removed) + ")";
      ok = false;
    }
  }
  return ok;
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

// Groups that could not be read at start are looked for again: the user
// may have mended the file; while they stay unreadable nothing is saved.
bool ProgramShell::RefusedWhileUnreadable(ExecuteOutcome& refused) {
  if (unreadable_.empty() || Load()) return false;
  refused = Failed(unreadable_ + "; nothing is changed so that its groups are not lost");
  return true;
}

ExecuteOutcome ProgramShell::Execute(std::string_view text) {
  ExecuteOutcome refused;
  if (RefusedWhileUnreadable(refused)) return refused;
  return Commit(RunExecuteRequest(state_, text));
}

ExecuteOutcome ProgramShell::DeleteGroup(std::string_view group) {
  ExecuteOutcome outcome;
  if (RefusedWhileUnreadable(outcome)) return outcome;
  outcome.state = state_;
  const int index = FindGroup(outcome.state, group);
  if (index < 0) return Failed("no such group");
  RemoveGroup(outcome.state, index);
  outcome.ok = outcome.deleted = true;
  return Commit(std::move(outcome));
}

ExecuteOutcome ProgramShell::DeleteItem(std::string_view group, std::string_view caption) {
  ExecuteOutcome outcome;
  if (RefusedWhileUnreadable(outcome)) return outcome;
  outcome.state = state_;
  const int groupIndex = FindGroup(outcome.state, group);
  if (groupIndex < 0) return Failed("no such group");
  ProgramGroup& inGroup = outcome.state.groups[static_cast<size_t>(groupIndex)];
  const int index = FindItem(inGroup, caption);
  if (index < 0) return Failed("no such item");
  inGroup.items.erase(inGroup.items.begin() + index);
  outcome.ok = outcome.deleted = true;
  return Commit(std::move(outcome));
}

// Makes a successful outcome the shell's groups: the groups file first
// (when that fails nothing has changed), then the menu files of deleted
// groups and items go and those of changed groups are written.
ExecuteOutcome ProgramShell::Commit(ExecuteOutcome outcome) {
  if (!outcome.ok) return outcome;
  const std::string path = GroupsFilePath();
  std::string why;
  if (path.empty()) why = "no data folder (neither a setting nor a home folder)";
  if (path.empty() || !EnsureFolder(folders_.data, &why) ||
      !WriteFileAtomically(path, FormatGroups(outcome.state), &why, LinkHandling::WriteThrough))
    return Failed(why);
  // A group gone shifts those after it under the pass's cursor: the pass
  // starts again rather than miss one (publishing twice changes nothing).
  if (RepublishPending() && outcome.state.groups.size() < state_.groups.size()) republishNext_ = 0;
  const ShellState before = std::move(state_);
  state_ = outcome.state;
  if (!Unpublish(before, &why)) {
    outcome.ok = false;
    outcome.error = "the desktop's menus could not be updated: " + why;
  }
  for (const std::string& name : outcome.changedGroups) {
    const int index = FindGroup(state_, name);
    if (index >= 0 && !Publish(state_.groups[static_cast<size_t>(index)], &why)) {
      outcome.ok = false;
      outcome.error = "the desktop's menus could not be updated: " + why;
    }
  }
  return outcome;
}
