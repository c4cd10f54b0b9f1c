/*
 * Works out where the user's session bus listens from an address string and a runtime directory.
 * Given an address, FindSessionBus walks its ';'-separated entries and returns the first unix
 * entry from which UnixEntry gets a socket, with its %XX escapes undone. Without one it looks for
 * a socket named bus in the runtime directory. It only tests that path with stat and never
 * connects.
 */
#include "platform/accessibility/session_bus_address.h"

#include <sys/stat.h>

#include <optional>
#include <string_view>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A value with its %XX escapes undone; nothing when an escape is broken.
std::optional<std::string> Unescape(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      out.push_back(value[i]);
      continue;
    }
    // A '%' too near the end gets -1 and breaks the value like a bad digit. "%2F" gives 2 * 16 +
    // 15 = 47, a '/'.
    const int high = i + 1 < value.size() ? HexDigit(value[i + 1]) : -1;
    const int low = i + 2 < value.size() ? HexDigit(value[i + 2]) : -1;
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

// One "unix:key=value,..." entry: its socket, if it names one.
std::optional<SessionBusPlace> UnixEntry(std::string_view keys) {
  std::optional<SessionBusPlace> place;
  while (!keys.empty()) {
    const std::size_t comma = keys.find(',');
    const std::string_view pair = keys.substr(0, comma);
    keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = pair.substr(0, equals);
    if (key != "path" && key != "abstract") continue;  // guid, or keys only a server reads
    const std::optional<std::string> value = Unescape(pair.substr(equals + 1));
    // An entry with both path and abstract, such as "path=/a,abstract=b", is dropped whole.
    if (!value || value->empty() || place) return std::nullopt;  // one socket, named
    place = SessionBusPlace{SessionBusPlace::Kind::UnixSocket, *value, key == "abstract"};
  }
  return place;
}

}  // namespace

SessionBusPlace FindSessionBus(const char* address, const char* runtimeDir) {
  // Only a null address leads to the runtime directory; one that is set but names no socket does
  // not.
  if (!address) {
    // sd-bus's and GLib's place for the user's bus when no address is set.
    if (!runtimeDir || runtimeDir[0] != '/') return {};
    const std::string socket = std::string(runtimeDir) + "/bus";
    struct stat st {};
    if (stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
    return SessionBusPlace{SessionBusPlace::Kind::UnixSocket, socket, false};
  }
  std::string_view rest = address;
  bool other = false;
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(';');
    const std::string_view entry = rest.substr(0, semicolon);
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    const std::size_t colon = entry.find(':');
    if (colon == std::string_view::npos) continue;
    if (entry.substr(0, colon) != "unix") {
      // Remembered, not returned, so a later unix entry still wins: "tcp:host=x;unix:path=/a"
      // gives /a.
      other = true;
      continue;
    }
    if (const std::optional<SessionBusPlace> place = UnixEntry(entry.substr(colon + 1))) return *place;
  }
  if (other) return SessionBusPlace{SessionBusPlace::Kind::Other, {}, false};
  return {};
}
