#include "quillet/notify/bus_address.h"

#include <gtest/gtest.h>

#include "quillet/notify/companion_files.h"

namespace {

struct Case {
  const char* address;
  const char* runtime;
  std::optional<std::string> socket;
};

TEST(BusAddress, SocketFileToWaitFor) {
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

TEST(CompanionFiles, StateFolder) {
  const auto with = [](const char* state, const char* home) {
    return [=](const char* name) -> const char* {
      return std::string(name) == "XDG_STATE_HOME" ? state : std::string(name) == "HOME" ? home : nullptr;
    };
  };
  EXPECT_EQ(CompanionStateFolder(with("/s", "/h")), "/s/quillet");
  EXPECT_EQ(CompanionStateFolder(with("rel", "/h")), "/h/.local/state/quillet");
  EXPECT_EQ(CompanionStateFolder(with(nullptr, "/h")), "/h/.local/state/quillet");
  EXPECT_EQ(CompanionStateFolder(with(nullptr, nullptr)), std::nullopt);
}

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
  EXPECT_EQ(holder, getpid());
  EXPECT_TRUE(error.empty()) << error;
  close(fd);
  EXPECT_FALSE(RunningCompanion(folder));
}

}  // namespace
