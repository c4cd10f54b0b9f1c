/*
 * Turns two environment variables into a bus socket path, and that path into a folder and an entry
 * name to watch. The environment comes in through a reader and the folder test through a callback,
 * so nothing here touches the disk itself. WhyNoSocketFile reads the same variables in the same
 * order as SessionBusSocketFile, and its wording holds only after that one returned nothing.
 */
#include "quillet/notify/bus_address.h"

#include <filesystem>
#include <string_view>

std::optional<std::string> SessionBusSocketFile(const EnvironmentReader& environment) {
  const char* address = environment("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) {
    std::string_view addresses = address;
    while (!addresses.empty()) {
      const std::size_t end = addresses.find(';');
      const std::string_view one = addresses.substr(0, end);
      if (one.starts_with("unix:")) {
        // key=value pairs separated by commas; values are %-escaped, which
        // a path of letters, digits and / _ - . never needs.
        std::string_view keys = one.substr(5);
        while (!keys.empty()) {
          const std::size_t comma = keys.find(',');
          const std::string_view pair = keys.substr(0, comma);
          // An empty or %-escaped path is passed over, and the search goes on with the next pair,
          // then the next address.
          if (pair.starts_with("path=") && pair.size() > 5 && pair.find('%') == std::string_view::npos)
            return std::string(pair.substr(5));
          // Without the npos case, comma + 1 would wrap to 0 and the same pair would be read
          // forever.
          keys = comma == std::string_view::npos ? std::string_view{} : keys.substr(comma + 1);
        }
      }
      addresses = end == std::string_view::npos ? std::string_view{} : addresses.substr(end + 1);
    }
    // A set address settles the matter: XDG_RUNTIME_DIR is not tried after it.
    return std::nullopt;
  }
  const char* runtime = environment("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return std::string(runtime) + "/bus";
  return std::nullopt;
}

std::string WhyNoSocketFile(const EnvironmentReader& environment) {
  const char* address = environment("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return std::string("its address ") + address + " has no file to watch";
  const char* runtime = environment("XDG_RUNTIME_DIR");
  if (runtime && *runtime)
    return std::string("XDG_RUNTIME_DIR (") + runtime + ") is not an absolute path, so there is no file to watch";
  return "neither DBUS_SESSION_BUS_ADDRESS nor XDG_RUNTIME_DIR is set, so there is no file to watch";
}

SocketWatchPlace NearestWatchPlace(const std::string& socket,
                                   const std::function<bool(const std::string&)>& isFolder) {
  std::filesystem::path path = std::filesystem::path(socket).lexically_normal();
  while (path.has_relative_path() && !path.has_filename()) path = path.parent_path();  // "a/b/" is "a/b"
  SocketWatchPlace place{path.parent_path().string(), path.filename().string()};
  // Up until a folder that exists; "/" (or the current folder, for a
  // relative path) ends the climb.
  while (!place.folder.empty() && !isFolder(place.folder)) {
    const std::filesystem::path folder(place.folder);
    // The root is its own parent, so the climb would never end if isFolder denied it.
    if (folder.parent_path() == folder) break;
    // With only /run present, /run/user/1000/bus goes from (/run/user/1000, bus) through
    // (/run/user, 1000) to (/run, user).
    place = {folder.parent_path().string(), folder.filename().string()};
  }
  if (place.folder.empty()) place.folder.push_back('.');  // (an assignment of "." trips a false -Wrestrict of GCC 12)
  return place;
}
