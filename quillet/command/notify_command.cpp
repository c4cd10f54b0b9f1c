#include "quillet/command/notify_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/kernel/program_launch.h"
#include "quillet/notify/autostart_entry.h"
#include "quillet/notify/companion_files.h"

namespace {

const char* Environment(const char* name) { return std::getenv(name); }

struct NotifyPlaces {
  std::string entry;        // the autostart entry
  std::string stateFolder;  // the companion's lock and state
};

std::optional<NotifyPlaces> Places() {
  const std::optional<std::string> autostart = AutostartFolder(&Environment);
  const std::optional<std::string> state = CompanionStateFolder(&Environment);
  if (!autostart || !state) return std::nullopt;
  return NotifyPlaces{*autostart + "/" + kAutostartFileName, *state};
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes the entry whole (a new file renamed over it) unless it holds
// `text` already.
bool WriteEntry(const std::string& path, const std::string& text, std::string& error) {
  std::error_code made;
  if (std::filesystem::exists(path, made) && FileText(path) == text) return true;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
  const std::string temporary = path + ".new";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::filesystem::remove(temporary, made);
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// Starts the companion in a session of its own and waits (up to five
// seconds) until it holds its lock. Its standard input and output are
// /dev/null, and so is its error output unless that is a terminal: a
// caller reading this command's output must not wait for the companion.
bool StartCompanion(const std::string& program, const CommandContext& context, const std::string& stateFolder,
                    std::string& error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (!::isatty(2)) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // It starts where this command started, so that it picks the same data
  // folder. Where that cannot be known (the folder is gone) it starts in
  // the data folder this command chose, the current one by now.
  if (!context.startFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, context.startFolder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t child = 0;
  const int failed = posix_spawn(&child, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed) {
    error = "cannot start " + program + ": " + std::strerror(failed);
    return false;
  }
  for (int waited = 0; waited < 50; ++waited) {
    if (RunningCompanion(stateFolder)) return true;
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      // Another copy took the lock first: it runs, as asked.
      if (RunningCompanion(stateFolder)) return true;
      error = program + " ended at once (status " + std::to_string(WEXITSTATUS(status)) + ")";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  error = program + " did not start";
  return false;
}

void SayState(const NotifyPlaces& places) {
  std::error_code error;
  const bool on = std::filesystem::exists(places.entry, error);
  const std::optional<pid_t> running = RunningCompanion(places.stateFolder);
  std::printf("notify: %s (%s %s); the companion is %s\n", on ? "on" : "off", places.entry.c_str(),
              on ? "starts it at login" : "is not there", running ? "running" : "not running");
}

// The companion started now has this shell's environment; the one the
// login starts has the session's, where QUILLET_DIR is seldom set.
void WarnOfShellsDataFolder() {
  const char* folder = Environment("QUILLET_DIR");
  if (!folder || !*folder) return;
  std::fprintf(stderr,
               "quillet: QUILLET_DIR=%s is this shell's: a companion this command starts reads that folder, but "
               "the copy your login starts will not see it and reads the data folder of the session's environment "
               "(see quillet-notify(1))\n",
               folder);
}

int SwitchOn(const CommandContext& context, const NotifyPlaces& places) {
  const std::string own = ProgramFolder();
  if (own.empty()) return Refuse("cannot tell where this command is installed");
  const std::string companion = own + "/" + kCompanionProgram;
  std::error_code missing;
  if (!std::filesystem::is_regular_file(companion, missing))
    return Refuse("the companion is not installed beside this command: no " + companion);
  const std::optional<std::string> exec = DesktopExecOf(companion);
  if (!exec) return Refuse("an autostart entry cannot name " + companion + " (control characters in the path)");
  std::string error;
  if (!WriteEntry(places.entry, AutostartEntryText(*exec), error)) return Refuse(error);
  if (!RunningCompanion(places.stateFolder) && !StartCompanion(companion, context, places.stateFolder, error))
    return Refuse("the autostart entry is written, but " + error);
  WarnOfShellsDataFolder();
  SayState(places);
  return kExitDone;
}

int SwitchOff(const NotifyPlaces& places) {
  std::error_code error;
  std::filesystem::remove(places.entry, error);
  if (error) return Refuse("cannot remove " + places.entry + ": " + error.message());
  if (!EndCompanion(places.stateFolder)) return Refuse("the autostart entry is removed, but the companion does not end");
  SayState(places);
  return kExitDone;
}

}  // namespace

int NotifyCommand(CommandContext& context) {
  if (context.arguments.size() > 1) return UsageError("notify takes on, off or nothing");
  const std::optional<NotifyPlaces> places = Places();
  if (!places) return Refuse("no autostart folder: neither XDG_CONFIG_HOME nor HOME is set");
  if (context.arguments.empty()) {
    SayState(*places);
    return kExitDone;
  }
  if (context.arguments[0] == "on") return SwitchOn(context, *places);
  if (context.arguments[0] == "off") return SwitchOff(*places);
  return UsageError("notify takes on, off or nothing, not '" + context.arguments[0] + "'");
}
