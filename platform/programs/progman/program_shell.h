// The shell without its windows: the groups, kept in the data folder and
// published to the desktop's menus, and execute requests carried out
// against them. A request that fails changes nothing: not the groups, not
// the groups file, not the published files.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/programs/progman/execute_request.h"
#include "platform/programs/progman/shell_folders.h"
#include "platform/programs/progman/shell_state.h"

class ProgramShell {
 public:
  explicit ProgramShell(ShellFolders folders);

  // Reads the groups file and starts a pass that republishes every group
  // (RepublishSome). A missing file is an empty shell. A file with
  // lines that are not understood is kept under a name of its own
  // ("groups.damaged", then "groups.damaged.2", ...) before the next save
  // can replace it, and the lines that were understood are used.
  // False (with the reason) only when the file exists but cannot be read;
  // then no request is carried out (and the file is never written over)
  // until a later look finds it readable.
  bool Load(std::string* error = nullptr);

  // The menu files of every group are written again after a load, so that
  // the desktop's menus match the groups even after a crash between the
  // two writes. The pass goes a slice at a time from the message loop: a
  // shell with thousands of groups answers its clients meanwhile.
  bool RepublishPending() const { return republishNext_ < state_.groups.size(); }
  // Republishes the next groups of the pass for about `slice` (one group
  // at least). False, with the reason of the last failure, from the call
  // that ends a pass in which some group could not be published.
  bool RepublishSome(std::chrono::milliseconds slice, std::string* error = nullptr);

  // Carries out one execute request (at any point of a republishing pass).
  // On success the groups file is
  // replaced safely (a groups file that is a symbolic link stays one: the
  // file it leads to is replaced), the changed groups are published,
  // replacing whatever stands at their names, and the files of deleted
  // groups and items are removed; a failure to publish or to remove makes
  // the outcome negative (the groups stay changed; they are published
  // again at the next start).
  ExecuteOutcome Execute(std::string_view text);

  // What the window's Delete asks for: the group of that name with all its
  // items, or the item of that caption in the group of that name. Carried
  // out, saved and published as a request is; the active group of the
  // conversations stays the same group (none when it was the one deleted).
  ExecuteOutcome DeleteGroup(std::string_view group);
  ExecuteOutcome DeleteItem(std::string_view group, std::string_view caption);

  const ShellState& State() const { return state_; }
  const ShellFolders& Folders() const { return folders_; }
  std::string GroupsFilePath() const;

 private:
  bool RefusedWhileUnreadable(ExecuteOutcome& refused);
  ExecuteOutcome Commit(ExecuteOutcome outcome);
  bool Publish(const ProgramGroup& group, std::string* error);
  bool Unpublish(const ShellState& before, std::string* error);
  void KeepDamagedFile(const std::string& path);

  ShellFolders folders_;
  ShellState state_;
  // Why the groups file that exists could not be read; empty once it was.
  std::string unreadable_;
  // The republishing pass: the next group, and the last failure in it.
  std::size_t republishNext_ = 0;
  std::string republishError_;
};
