#include "platform/accessibility/accessibility_bus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/accessibility/dbus_messages.h"
#include "platform/accessibility/session_bus_address.h"

namespace {

constexpr const char* kService = "org.a11y.Bus";
constexpr const char* kPath = "/org/a11y/bus";
constexpr const char* kInterface = "org.a11y.Status";
constexpr const char* kProperties[] = {"IsEnabled", "ScreenReaderEnabled"};
// A bus that does not answer within this is taken as no.
constexpr std::chrono::milliseconds kAnswerWait{500};

using Clock = std::chrono::steady_clock;

// ------------------------------------------------ over a plain socket

// Closes the socket however the question ends.
struct Socket {
  int fd = -1;
  ~Socket() {
    if (fd >= 0) close(fd);
  }
};

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until `fd` can do `events` or the deadline passes.
bool Ready(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, MillisecondsLeft(deadline));
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) return false;
  }
}

bool Connect(int fd, const SessionBusPlace& place, Clock::time_point deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (place.path.size() >= sizeof address.sun_path) return false;
  // An abstract name follows a nul and is as long as it is; a path ends
  // with one.
  std::memcpy(address.sun_path + (place.abstract ? 1 : 0), place.path.data(), place.path.size());
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + place.path.size());
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return true;
  if (errno != EINPROGRESS && errno != EAGAIN) return false;
  if (!Ready(fd, POLLOUT, deadline)) return false;
  int error = 0;
  socklen_t size = sizeof error;
  return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

bool SendAll(int fd, const std::string& bytes, Clock::time_point deadline) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && Ready(fd, POLLOUT, deadline)) continue;
    return false;
  }
  return true;
}

// Reads what has come (waiting up to the deadline for some); false at the
// end of the stream, an error or the deadline.
bool Receive(int fd, std::string* into, Clock::time_point deadline) {
  for (;;) {
    char chunk[4096];
    const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n > 0) {
      into->append(chunk, static_cast<std::size_t>(n));
      return true;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    if (errno != EAGAIN || !Ready(fd, POLLIN, deadline)) return false;
  }
}

// What the client writes at once: the authentication (EXTERNAL, as the
// user this process runs as) and BEGIN, the bus's Hello, and a Get of
// each property, not starting the service for it. The serials: Hello 1,
// the properties 2 and 3.
std::string Question() {
  char uid[24];
  std::snprintf(uid, sizeof uid, "%u", static_cast<unsigned>(geteuid()));
  std::string out("\0AUTH EXTERNAL ", 15);
  for (const char* c = uid; *c; ++c) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*c));
    out += hex;
  }
  out += "\r\nBEGIN\r\n";
  dbus_messages::Call hello;
  hello.serial = 1;
  hello.destination = "org.freedesktop.DBus";
  hello.path = "/org/freedesktop/DBus";
  hello.interface = "org.freedesktop.DBus";
  hello.member = "Hello";
  out += dbus_messages::Encode(hello);
  std::uint32_t serial = 2;
  for (const char* property : kProperties) {
    dbus_messages::Call get;
    get.serial = serial++;
    get.flags = dbus_messages::kNoAutoStart;
    get.destination = kService;
    get.path = kPath;
    get.interface = "org.freedesktop.DBus.Properties";
    get.member = "Get";
    get.signature = "ss";
    dbus_messages::AppendString(&get.body, kInterface);
    dbus_messages::AppendString(&get.body, property);
    out += dbus_messages::Encode(get);
  }
  return out;
}

bool AskOverSocket(const SessionBusPlace& place) {
  const Clock::time_point deadline = Clock::now() + kAnswerWait;
  Socket socket;
  socket.fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket.fd < 0 || !Connect(socket.fd, place, deadline) || !SendAll(socket.fd, Question(), deadline))
    return false;
  // The server's one line for AUTH ("OK <guid>"), then messages.
  std::string in;
  std::size_t lineEnd;
  while ((lineEnd = in.find("\r\n")) == std::string::npos) {
    if (in.size() > 512 || !Receive(socket.fd, &in, deadline)) return false;
  }
  if (in.compare(0, 3, "OK ") != 0) return false;
  in.erase(0, lineEnd + 2);
  int answered = 0;
  for (;;) {
    // Every whole message that has come: the replies to the two Gets
    // (errors when the service does not run), the Hello's, and the
    // signal telling this connection its name.
    while (const std::optional<std::size_t> length = dbus_messages::MessageLength(in)) {
      if (in.size() < *length) break;
      const std::optional<dbus_messages::Message> m = dbus_messages::Decode(std::string_view(in).substr(0, *length));
      in.erase(0, *length);
      if (!m) return false;
      if (!m->replySerial) continue;
      if (*m->replySerial == 1) {
        if (m->type == dbus_messages::kError) return false;
        continue;
      }
      if (*m->replySerial < 2 || *m->replySerial > 3) continue;
      if (dbus_messages::VariantBoolean(*m).value_or(false)) return true;
      if (++answered == 2) return false;
    }
    if (in.size() >= 16 && !dbus_messages::MessageLength(in)) return false;  // not a message stream
    if (!Receive(socket.fd, &in, deadline)) return false;
  }
}

// --------------------------------------------------- through sd-bus

bool PropertyIsTrue(sd_bus* bus, const char* property) {
  sd_bus_message* call = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  bool enabled = false;
  const std::uint64_t waitUs = std::chrono::duration_cast<std::chrono::microseconds>(kAnswerWait).count();
  if (sd_bus_message_new_method_call(bus, &call, kService, kPath, "org.freedesktop.DBus.Properties", "Get") >= 0 &&
      sd_bus_message_append(call, "ss", kInterface, property) >= 0 && sd_bus_message_set_auto_start(call, 0) >= 0 &&
      sd_bus_call(bus, call, waitUs, &error, &reply) >= 0) {
    int value = 0;
    if (sd_bus_message_read(reply, "v", "b", &value) >= 0) enabled = value != 0;
  }
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_message_unref(call);
  return enabled;
}

bool AskThroughSdBus() {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return false;
  bool enabled = false;
  for (const char* property : kProperties) enabled = enabled || PropertyIsTrue(bus, property);
  sd_bus_flush_close_unref(bus);
  return enabled;
}

}  // namespace

bool DesktopAccessibilityEnabled() {
  const SessionBusPlace place = FindSessionBus(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"));
  switch (place.kind) {
    case SessionBusPlace::Kind::None: return false;
    case SessionBusPlace::Kind::UnixSocket: return AskOverSocket(place);
    case SessionBusPlace::Kind::Other: return AskThroughSdBus();
  }
  return false;
}
