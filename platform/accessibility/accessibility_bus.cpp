#include "platform/accessibility/accessibility_bus.h"

#include <systemd/sd-bus.h>

#include <cstdint>

namespace {

constexpr const char* kService = "org.a11y.Bus";
constexpr const char* kPath = "/org/a11y/bus";
constexpr const char* kInterface = "org.a11y.Status";
// A bus that does not answer within this is taken as no.
constexpr std::uint64_t kAnswerWaitUs = 500000;

bool PropertyIsTrue(sd_bus* bus, const char* property) {
  sd_bus_message* call = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  bool enabled = false;
  if (sd_bus_message_new_method_call(bus, &call, kService, kPath, "org.freedesktop.DBus.Properties", "Get") >= 0 &&
      sd_bus_message_append(call, "ss", kInterface, property) >= 0 && sd_bus_message_set_auto_start(call, 0) >= 0 &&
      sd_bus_call(bus, call, kAnswerWaitUs, &error, &reply) >= 0) {
    int value = 0;
    if (sd_bus_message_read(reply, "v", "b", &value) >= 0) enabled = value != 0;
  }
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_message_unref(call);
  return enabled;
}

}  // namespace

bool DesktopAccessibilityEnabled() {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return false;
  const bool enabled = PropertyIsTrue(bus, "IsEnabled") || PropertyIsTrue(bus, "ScreenReaderEnabled");
  sd_bus_flush_close_unref(bus);
  return enabled;
}
