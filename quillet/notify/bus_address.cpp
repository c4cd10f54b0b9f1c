#include "quillet/notify/bus_address.h"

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
          if (pair.starts_with("path=") && pair.size() > 5 && pair.find('%') == std::string_view::npos)
            return std::string(pair.substr(5));
          keys = comma == std::string_view::npos ? std::string_view{} : keys.substr(comma + 1);
        }
      }
      addresses = end == std::string_view::npos ? std::string_view{} : addresses.substr(end + 1);
    }
    return std::nullopt;
  }
  const char* runtime = environment("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return std::string(runtime) + "/bus";
  return std::nullopt;
}
