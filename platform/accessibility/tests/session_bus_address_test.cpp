// Where the session bus is, read from its address as a client reads it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/accessibility/session_bus_address.h"

namespace {

using Kind = SessionBusPlace::Kind;

// Covers the choice among several transports, the unescaping of values and malformed entries. An
// entry that cannot be used does not end the search: "unix:tmpdir=/tmp" is passed over for the
// usable socket after it.
TEST(SessionBusAddress, TheFirstUnixSocketOfTheAddressIsTaken) {
  struct Case {
    const char* address;
    Kind kind;
    const char* path;
    bool abstract;
  };
  const Case cases[] = {
      {"unix:path=/run/user/1000/bus", Kind::UnixSocket, "/run/user/1000/bus", false},
      {"unix:path=/tmp/dbus-Q36yY9TQaH,guid=6b2e47f93359e0ed991a0af46b3ae99b", Kind::UnixSocket,
       "/tmp/dbus-Q36yY9TQaH", false},
      {"unix:guid=0123,abstract=/tmp/dbus-AbC", Kind::UnixSocket, "/tmp/dbus-AbC", true},
      {"unix:path=/tmp/a%20b/bus%2c1", Kind::UnixSocket, "/tmp/a b/bus,1", false},  // escaped bytes
      {"tcp:host=localhost,port=4000;unix:path=/tmp/second", Kind::UnixSocket, "/tmp/second", false},
      {"unix:tmpdir=/tmp;unix:path=/tmp/usable", Kind::UnixSocket, "/tmp/usable", false},  // a server's key only
      {"tcp:host=localhost,port=4000", Kind::Other, "", false},
      {"unixexec:path=/usr/bin/bridge", Kind::Other, "", false},
      {"unix:path=/a,abstract=/b", Kind::None, "", false},  // two sockets in one entry
      {"unix:path=", Kind::None, "", false},
      {"unix:path=/tmp/bad%2", Kind::None, "", false},  // a broken escape
      {"unix:path=/tmp/bad%zz", Kind::None, "", false},
      {"unix:path", Kind::None, "", false},
      {"nonsense", Kind::None, "", false},
      {"", Kind::None, "", false},
  };
  for (const Case& c : cases) {
    // None of the expected paths lies under this folder, so a path found here can only have come
    // from the address.
    const SessionBusPlace place = FindSessionBus(c.address, "/nowhere");
    EXPECT_EQ(place.kind, c.kind) << c.address;
    EXPECT_EQ(place.path, c.path) << c.address;
    EXPECT_EQ(place.abstract, c.abstract) << c.address;
  }
}

TEST(SessionBusAddress, WithoutAnAddressTheRuntimeFoldersSocketIsTheBus) {
  // The process id keeps two runs of the test at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bus-address-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string socketPath = (folder / "bus").string();

  EXPECT_EQ(FindSessionBus(nullptr, folder.c_str()).kind, Kind::None) << "no socket there";
  EXPECT_EQ(FindSessionBus(nullptr, nullptr).kind, Kind::None) << "no runtime folder";
  EXPECT_EQ(FindSessionBus(nullptr, "relative").kind, Kind::None) << "a relative runtime folder";

  // The temporary stream closes at the end of the statement. The file must be gone again before
  // bind, which fails when the name already exists.
  std::ofstream(socketPath).put('x');
  EXPECT_EQ(FindSessionBus(nullptr, folder.c_str()).kind, Kind::None) << "a plain file named bus";
  std::filesystem::remove(socketPath);

  // The socket is bound but never listens, so a lookup that tried to connect would fail here. Its
  // file in the folder has to be enough.
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The structure was zeroed and the copy stops one byte short of its end, so the path stays
  // nul-terminated.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const SessionBusPlace place = FindSessionBus(nullptr, folder.c_str());
  EXPECT_EQ(place.kind, Kind::UnixSocket);
  EXPECT_EQ(place.path, socketPath);
  EXPECT_FALSE(place.abstract);
  // The socket is still there at this point, so the result shows that only a null address leads to
  // the runtime folder.
  EXPECT_EQ(FindSessionBus("", folder.c_str()).kind, Kind::None) << "an address set but empty is no bus";
  close(fd);
  // Closing the descriptor leaves the socket's file behind, so it is removed along with the
  // folder.
  std::filesystem::remove_all(folder);
}

}  // namespace
