// quillet-notify: the reminder's companion in the desktop session. It reads
// todo.db of the data folder (the `quillet` command's choice) and announces
// the due items through the desktop's notification service: at its start,
// at each midnight (the new day's items), and an item for today or earlier
// that appears in todo.db while it runs. It never writes todo.db. Idle, it
// sleeps in poll() until the folder changes, the day changes or the bus
// speaks; it ends with the session bus.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/kernel/program_launch.h"
#include "quillet/command/data_folder.h"
#include "quillet/notify/announcer.h"
#include "quillet/notify/companion_data_file.h"
#include "quillet/notify/companion_files.h"
#include "quillet/notify/local_day.h"
#include "quillet/notify/notification_bus.h"
#include "quillet/notify/session_bus_wait.h"
#include "quillet/notify/wake_sources.h"
#include "quillet/store/data_file.h"
#include "quillet/store/todo_store.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitRefused = 1;

const char* Environment(const char* name) { return std::getenv(name); }

struct Companion {
  ProgramClock clock;
  std::string announcedFile;
  TodoStore store;
  DataFileState fileState;
  std::unique_ptr<Announcer> announcer;
};

void LookAtDay(Companion& companion, std::time_t now) {
  const CommandDate today = LocalDayAt(now);
  if (today != companion.announcer->Today()) companion.announcer->DayChanged(companion.store, today);
}

void AnnounceWaiting(Companion& companion, NotificationBus& bus) {
  if (!bus.ServiceThere()) return;
  const std::vector<std::string> items = companion.announcer->Waiting(companion.store);
  if (items.empty()) return;
  if (bus.Show(items) != NotificationBus::Sent::Shown) return;
  companion.announcer->MarkAnnounced(items);
  WriteAnnouncedFile(companion.announcedFile, companion.announcer->Announced());
}

// The reminder, through the `quillet` command beside this program, in the
// data folder (so it makes the same choice of folder).
void OpenReminder() {
  const std::string command = ProgramFolder() + "/quillet";
  std::string error;
  if (!StartDetachedProgram(command, {}, "", &error))
    std::fprintf(stderr, "quillet-notify: cannot start the reminder: %s\n", error.c_str());
}

std::unique_ptr<NotificationBus> ConnectBus(std::string& error) {
  NotificationBus::Events events{[] {}, &OpenReminder};
  return NotificationBus::Connect(events, error);
}

int Run(Companion& companion) {
  FolderWatch dataFolder(".", kDataFileName);
  if (!dataFolder.Watching()) std::fprintf(stderr, "quillet-notify: cannot watch the data folder for changes\n");
  MidnightTimer midnight;
  std::string busError;
  std::unique_ptr<NotificationBus> bus = ConnectBus(busError);
  // Without a bus: its socket file watched until it appears, or a slow
  // timer where there is no file to watch (session_bus_wait.h).
  std::unique_ptr<SessionBusWait> busWait;
  if (!bus) {
    busWait = std::make_unique<SessionBusWait>(&Environment);
    std::fprintf(stderr, "quillet-notify: no session bus (%s); %s\n", busError.c_str(),
                 busWait->Description().c_str());
  }
  for (;;) {
    // One reading of the clock for the day and for the timer: with two, the
    // timer could be set for the midnight after next while the day still
    // read as the old one, and the new day would never be looked at.
    const std::time_t now = ClockNow(companion.clock);
    LookAtDay(companion, now);
    if (bus) {
      if (!bus->Process()) return 0;
      AnnounceWaiting(companion, *bus);
      if (!bus->Process()) return 0;
    }
    const bool armed = midnight.Arm(RealInstantOf(companion.clock, NextLocalMidnight(now)));
    pollfd waits[4] = {{dataFolder.Fd(), POLLIN, 0}, {armed ? midnight.Fd() : -1, POLLIN, 0}, {-1, POLLIN, 0},
                       {-1, POLLIN, 0}};
    int timeout = -1;
    if (bus) {
      waits[2] = bus->PollEntry();
      timeout = bus->PollTimeoutMs();
    } else {
      waits[2] = busWait->FolderEntry();
      waits[3] = busWait->TimerEntry();
    }
    const int ready = ::poll(waits, 4, timeout);
    if (ready < 0) continue;  // a signal: look again
    if (waits[0].revents && dataFolder.FileTouched() &&
        ReadCompanionDataFile(companion.store, companion.fileState, false) == DataFileRead::Read)
      companion.announcer->StoreReloaded(companion.store);
    if (waits[1].revents) midnight.Acknowledge();
    if (!bus && busWait->TryNow(waits[2].revents, waits[3].revents)) {
      bus = ConnectBus(busError);
      if (bus)
        busWait.reset();
      else
        busWait->TryFailed();
    }
  }
}

bool EnterDataFolder() {
  const std::optional<std::string> folder = ChooseDataFolder(&Environment, CurrentFolderHoldsReminderFile());
  if (!folder) {
    std::fprintf(stderr, "quillet-notify: no data folder: neither QUILLET_DIR, XDG_DATA_HOME nor HOME is set\n");
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(*folder, error);
  if (!error) std::filesystem::current_path(*folder, error);
  if (error) std::fprintf(stderr, "quillet-notify: cannot use the data folder %s: %s\n", folder->c_str(),
                          error.message().c_str());
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string option = argc > 1 ? argv[1] : "";
  if (option == "--help" || option == "-h") {
    std::printf("Usage: quillet-notify\n\n"
                "Announces the reminder's due items through the desktop's notification service:\n"
                "at its start, at midnight, and items added for today or earlier while it runs.\n"
                "Started at login by `quillet notify on`. See quillet-notify(1).\n");
    return 0;
  }
  if (option == "--version") {
    std::printf("quillet-notify %s\n", QUILLET_VERSION);
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "quillet-notify: takes no arguments (see quillet-notify --help)\n");
    return kExitUsage;
  }
  std::string error;
  const std::optional<ProgramClock> clock = ClockFromTestSetting(Environment("QUILLET_NOTIFY_TEST_CLOCK"), error);
  if (!clock) {
    std::fprintf(stderr, "quillet-notify: %s\n", error.c_str());
    return kExitUsage;
  }
  const std::optional<std::string> stateFolder = CompanionStateFolder(&Environment);
  if (!stateFolder) {
    std::fprintf(stderr, "quillet-notify: no state folder: neither XDG_STATE_HOME nor HOME is set\n");
    return kExitRefused;
  }
  pid_t holder = 0;
  if (TakeCompanionLock(*stateFolder, holder, error) < 0) {
    if (!error.empty()) {
      std::fprintf(stderr, "quillet-notify: %s\n", error.c_str());
      return kExitRefused;
    }
    std::fprintf(stderr, "quillet-notify: already running (process %d)\n", static_cast<int>(holder));
    return 0;
  }
  if (!error.empty()) std::fprintf(stderr, "quillet-notify: %s\n", error.c_str());
  if (!EnterDataFolder()) return kExitRefused;

  Companion companion;
  companion.clock = *clock;
  companion.announcedFile = *stateFolder + "/" + kAnnouncedFileName;
  const CommandDate today = LocalDayAt(ClockNow(companion.clock));
  companion.announcer = std::make_unique<Announcer>(today, ReadAnnouncedFile(companion.announcedFile, today));
  ReadCompanionDataFile(companion.store, companion.fileState, true);
  companion.announcer->Begin(companion.store);
  return Run(companion);
}
