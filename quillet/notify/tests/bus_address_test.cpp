/*
 * Checks how the companion finds the socket file of its session bus, what it says when there is
 * none, and which folder to watch until the file appears. The bus address is looked at first, and
 * the runtime folder only when no address is set. The last tests cover the companion's state
 * folder and the lock that keeps a second companion from running. Environments and folders are
 * mostly played by lambdas, so the address and path tests need nothing real on disk.
 */
#include "quillet/notify/bus_address.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "quillet/notify/companion_files.h"

namespace {

// A null address or runtime stands for a variable that is not set.
struct Case {
  const char* address;
  const char* runtime;
  std::optional<std::string> socket;
};

TEST(BusAddress, SocketFileToWaitFor) {
  // The path is found wherever it stands among the keys, and in a list of addresses the first one
  // with a file is taken. An address without a file gives nullopt even when a runtime folder is
  // set, as the bus would not be there. An escaped path such as with%20space is not decoded but
  // gives nullopt too.
  const Case cases[] = {
      {"unix:path=/run/user/1/bus", "/run/user/1", "/run/user/1/bus"},
      {"unix:path=/tmp/b,guid=0123", nullptr, "/tmp/b"},
      {"unix:guid=0123,path=/tmp/b", nullptr, "/tmp/b"},
      {"unix:abstract=/tmp/dbus-x;unix:path=/tmp/second", nullptr, "/tmp/second"},
      {"unix:abstract=/tmp/dbus-x", "/run/user/1", std::nullopt},
      {"tcp:host=localhost,port=1", nullptr, std::nullopt},
      {"unix:path=/tmp/with%20space", nullptr, std::nullopt},
      {nullptr, "/run/user/1", "/run/user/1/bus"},
      {"", "/run/user/1", "/run/user/1/bus"},
      {nullptr, "relative", std::nullopt},
      {nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto environment = [&](const char* name) -> const char* {
      return std::string(name) == "DBUS_SESSION_BUS_ADDRESS" ? c.address
             : std::string(name) == "XDG_RUNTIME_DIR"        ? c.runtime
                                                             : nullptr;
    };
    EXPECT_EQ(SessionBusSocketFile(environment), c.socket)
        << (c.address ? c.address : "(none)") << " " << (c.runtime ? c.runtime : "(none)");
  }
}

// SessionBusWait asks for this reason when there is no socket file and adds its retry times after
// it, so the texts end without a full stop.
TEST(BusAddress, WhyNoSocketFileNamesTheAddress) {
  struct Why {
    const char* address;
    const char* runtime;
    const char* says;
  };
  // The reasons follow the order of the search: an address that is set is named first, then a
  // relative runtime folder, and last that neither is set. Empty strings count as not set.
  const Why cases[] = {
      {"unix:abstract=/tmp/dbus-x", "/run/user/1", "its address unix:abstract=/tmp/dbus-x has no file to watch"},
      {"tcp:host=localhost,port=1", nullptr, "its address tcp:host=localhost,port=1 has no file to watch"},
      {nullptr, "relative", "XDG_RUNTIME_DIR (relative) is not an absolute path, so there is no file to watch"},
      {nullptr, nullptr, "neither DBUS_SESSION_BUS_ADDRESS nor XDG_RUNTIME_DIR is set, so there is no file to watch"},
      {"", "", "neither DBUS_SESSION_BUS_ADDRESS nor XDG_RUNTIME_DIR is set, so there is no file to watch"},
  };
  for (const Why& c : cases) {
    const auto environment = [&](const char* name) -> const char* {
      return std::string(name) == "DBUS_SESSION_BUS_ADDRESS" ? c.address
             : std::string(name) == "XDG_RUNTIME_DIR"        ? c.runtime
                                                             : nullptr;
    };
    EXPECT_EQ(WhyNoSocketFile(environment), c.says) << (c.address ? c.address : "(none)");
  }
}

TEST(BusAddress, NearestFolderToWatchForTheSocket) {
  struct Place {
    const char* socket;
    std::vector<std::string> folders;  // those that exist
    SocketWatchPlace place;
  };
  // The place is the deepest existing folder and the next name below it: with only / and /run
  // there, /run is watched for "user". The root is given even when no folder is found. Doubled
  // slashes, dots and a final slash are resolved in the text first, so /tmp//w/./run/../bus waits
  // for "bus" in /tmp/w. The next name must be bare, as Watch() keeps it to compare with the names
  // inotify reports.
  const Place cases[] = {
      {"/run/user/1/bus", {"/", "/run", "/run/user", "/run/user/1"}, {"/run/user/1", "bus"}},
      {"/run/user/1/bus", {"/", "/run", "/run/user"}, {"/run/user", "1"}},
      {"/run/user/1/bus", {"/", "/run"}, {"/run", "user"}},
      {"/run/user/1/bus", {"/"}, {"/", "run"}},
      {"/run/user/1/bus", {}, {"/", "run"}},
      {"/tmp/w/run/bus", {"/", "/tmp", "/tmp/w"}, {"/tmp/w", "run"}},
      {"/tmp//w/./run/../bus", {"/", "/tmp", "/tmp/w"}, {"/tmp/w", "bus"}},
      {"/tmp/w/bus/", {"/", "/tmp", "/tmp/w"}, {"/tmp/w", "bus"}},
      {"run/bus", {"."}, {".", "run"}},
      {"run/bus", {".", "run"}, {"run", "bus"}},
      {"bus", {"."}, {".", "bus"}},
  };
  for (const Place& c : cases) {
    // Stands in for the stat() look that SessionBusWait passes, so a case can describe any state
    // of the folders.
    const auto isFolder = [&](const std::string& folder) {
      return std::find(c.folders.begin(), c.folders.end(), folder) != c.folders.end();
    };
    const SocketWatchPlace got = NearestWatchPlace(c.socket, isFolder);
    EXPECT_EQ(got, c.place) << c.socket << " with " << c.folders.size() << " folders: got " << got.folder << " "
                            << got.next;
  }
}

TEST(CompanionFiles, StateFolder) {
  const auto with = [](const char* state, const char* home) {
    // The pointers are captured by copy, because the parameters are gone once the outer lambda
    // returns.
    return [=](const char* name) -> const char* {
      return std::string(name) == "XDG_STATE_HOME" ? state : std::string(name) == "HOME" ? home : nullptr;
    };
  };
  EXPECT_EQ(CompanionStateFolder(with("/s", "/h")), "/s/quillet");
  // A relative XDG_STATE_HOME is passed over as if unset.
  EXPECT_EQ(CompanionStateFolder(with("rel", "/h")), "/h/.local/state/quillet");
  EXPECT_EQ(CompanionStateFolder(with(nullptr, "/h")), "/h/.local/state/quillet");
  EXPECT_EQ(CompanionStateFolder(with(nullptr, nullptr)), std::nullopt);
}

// One process is both holder and second taker, which works only with a lock tied to the open file:
// a lock owned by the process would not conflict with itself.
TEST(CompanionFiles, OneLockHolderAndItsId) {
  const std::string folder = testing::TempDir() + "/companion_lock_test";
  pid_t holder = 0;
  std::string error;
  EXPECT_FALSE(RunningCompanion(folder));
  const int fd = TakeCompanionLock(folder, holder, error);
  ASSERT_GE(fd, 0) << error;
  EXPECT_EQ(RunningCompanion(folder), getpid());
  // A second taker (another open file description) is refused with our id.
  EXPECT_EQ(TakeCompanionLock(folder, holder, error), -1);
  // A refusal returns -1 as a failure does. The holder's id together with an empty error tells
  // that another companion is running.
  EXPECT_EQ(holder, getpid());
  EXPECT_TRUE(error.empty()) << error;
  close(fd);
  // Closing the descriptor gives up the lock, and from then on no companion is reported, whatever
  // files remain in the folder.
  EXPECT_FALSE(RunningCompanion(folder));
}

}  // namespace
