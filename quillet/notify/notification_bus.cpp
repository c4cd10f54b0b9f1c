#include "quillet/notify/notification_bus.h"

#include <systemd/sd-bus.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kDesktopEntry = "org.quillet.Quillet";
// A service that must first be started by the bus may take a while.
constexpr std::uint64_t kCallTimeoutUs = 10'000'000;
// Open notifications whose actions are still taken; older ones drop out.
constexpr std::size_t kMostRemembered = 64;

// The errors that mean no service (none owns the name, or the bus could
// not start one), as against a failure of the call itself.
bool MeansNoService(const sd_bus_error& error) {
  if (!sd_bus_error_is_set(&error)) return false;
  const std::string name = error.name;
  return name == "org.freedesktop.DBus.Error.ServiceUnknown" || name == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
         name.starts_with("org.freedesktop.DBus.Error.Spawn.");
}

struct Reply {
  sd_bus_message* message = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  ~Reply() {
    sd_bus_message_unref(message);
    sd_bus_error_free(&error);
  }
};

void SayWaiting(const char* why) {
  std::fprintf(stderr, "quillet-notify: %s; waiting for one\n", why);
}

}  // namespace

std::unique_ptr<NotificationBus> NotificationBus::Connect(Events events, std::string& error) {
  std::unique_ptr<NotificationBus> bus(new NotificationBus(std::move(events)));
  const int r = sd_bus_open_user(&bus->bus_);
  if (r < 0) {
    error = std::strerror(-r);
    return nullptr;
  }
  if (!bus->Watch()) {
    error = "the session bus does not answer";
    return nullptr;
  }
  bus->LearnOwner();
  return bus;
}

NotificationBus::~NotificationBus() {
  for (sd_bus_slot* slot : slots_) sd_bus_slot_unref(slot);
  sd_bus_flush_close_unref(bus_);
}

bool NotificationBus::Watch() {
  // Signals of the name's owner only: the bus checks the sender, and the
  // handlers check it against the owner they know.
  const std::string ownerRule = std::string("type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
                                            "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='") +
                                kService + "'";
  return sd_bus_add_match(bus_, &slots_[0], ownerRule.c_str(), &OnOwnerChanged, this) >= 0 &&
         sd_bus_match_signal(bus_, &slots_[1], kService, kPath, kService, "ActionInvoked", &OnActionInvoked, this) >= 0 &&
         sd_bus_match_signal(bus_, &slots_[2], kService, kPath, kService, "NotificationClosed", &OnClosed, this) >= 0;
}

void NotificationBus::LearnOwner() {
  Reply owner;
  if (sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "GetNameOwner", &owner.error, &owner.message, "s", kService) >= 0) {
    const char* name = nullptr;
    if (sd_bus_message_read(owner.message, "s", &name) >= 0 && name) owner_ = name;
    serviceThere_ = true;
    return;
  }
  // None runs; one the bus starts on the first call serves as well.
  serviceThere_ = BusStartsService();
  if (!serviceThere_) SayWaiting("no notification service on the session bus");
}

bool NotificationBus::BusStartsService() {
  Reply names;
  if (sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "ListActivatableNames", &names.error, &names.message, "") < 0)
    return false;
  char** list = nullptr;
  if (sd_bus_message_read_strv(names.message, &list) < 0 || !list) return false;
  bool listed = false;
  for (char** name = list; *name; ++name) {
    listed = listed || std::strcmp(*name, kService) == 0;
    std::free(*name);
  }
  std::free(list);
  return listed;
}

void NotificationBus::LearnCapabilities() {
  Reply reply;
  if (sd_bus_call_method(bus_, kService, kPath, kService, "GetCapabilities", &reply.error, &reply.message, "") < 0)
    return;
  char** list = nullptr;
  if (sd_bus_message_read_strv(reply.message, &list) < 0 || !list) return;
  actions_ = markup_ = false;
  for (char** name = list; *name; ++name) {
    actions_ = actions_ || std::strcmp(*name, "actions") == 0;
    markup_ = markup_ || std::strcmp(*name, "body-markup") == 0;
    std::free(*name);
  }
  std::free(list);
  capabilitiesKnown_ = true;
}

void NotificationBus::ServiceGone(const char* why) {
  if (serviceThere_) SayWaiting(why);
  serviceThere_ = false;
  capabilitiesKnown_ = false;
  owner_.clear();
  shown_.clear();
}

void NotificationBus::OwnerLeft() {
  // A service the bus starts (a service file, as dunst, mako and
  // xfce4-notifyd install) may end when idle or be ended by the user; the
  // next notification starts it again, as it did the first. Its ids and
  // capabilities went with it.
  if (!BusStartsService()) {
    ServiceGone("the notification service has gone");
    return;
  }
  serviceThere_ = true;
  capabilitiesKnown_ = false;
  owner_.clear();
  shown_.clear();
}

NotificationBus::Sent NotificationBus::Show(const std::vector<std::string>& items) {
  if (!capabilitiesKnown_) LearnCapabilities();
  const AnnouncementText text = AnnouncementOf(items, markup_);
  sd_bus_message* call = nullptr;
  int r = sd_bus_message_new_method_call(bus_, &call, kService, kPath, kService, "Notify");
  if (r >= 0) r = sd_bus_message_append(call, "susss", "Quillet", 0u, "quillet", text.summary.c_str(), text.body.c_str());
  // The default action is the click on the notification; "Open" is a
  // button where the service shows actions.
  if (r >= 0 && actions_) r = sd_bus_message_append(call, "as", 4, "default", "Open", "open", "Open");
  if (r >= 0 && !actions_) r = sd_bus_message_append(call, "as", 0);
  if (r >= 0)
    r = sd_bus_message_append(call, "a{sv}i", 2, "desktop-entry", "s", kDesktopEntry, "urgency", "y", std::uint8_t{1}, -1);
  Reply reply;
  if (r >= 0) r = sd_bus_call(bus_, call, kCallTimeoutUs, &reply.error, &reply.message);
  sd_bus_message_unref(call);
  if (r < 0) {
    if (MeansNoService(reply.error)) {
      ServiceGone("no notification service answers");
      return Sent::NoService;
    }
    std::fprintf(stderr, "quillet-notify: the notification service refused: %s\n",
                 sd_bus_error_is_set(&reply.error) ? reply.error.message : std::strerror(-r));
    return Sent::Failed;
  }
  std::uint32_t id = 0;
  if (sd_bus_message_read(reply.message, "u", &id) >= 0) {
    shown_.push_back(id);
    if (shown_.size() > kMostRemembered) shown_.pop_front();
  }
  // A service the bus started has an owner now.
  if (owner_.empty()) {
    const char* sender = sd_bus_message_get_sender(reply.message);
    if (sender) owner_ = sender;
  }
  return Sent::Shown;
}

pollfd NotificationBus::PollEntry() const {
  const int events = sd_bus_get_events(bus_);
  return pollfd{sd_bus_get_fd(bus_), static_cast<short>(events < 0 ? POLLIN : events), 0};
}

int NotificationBus::PollTimeoutMs() const {
  std::uint64_t until = 0;
  if (sd_bus_get_timeout(bus_, &until) < 0 || until == UINT64_MAX) return -1;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::uint64_t nowUs = static_cast<std::uint64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
  return until <= nowUs ? 0 : static_cast<int>(std::min<std::uint64_t>((until - nowUs + 999) / 1000, 60'000));
}

bool NotificationBus::Process() {
  for (;;) {
    const int r = sd_bus_process(bus_, nullptr);
    if (r < 0) return false;
    if (r == 0) return sd_bus_is_open(bus_) > 0;
  }
}

int NotificationBus::OnOwnerChanged(sd_bus_message* message, void* self, sd_bus_error*) {
  auto* bus = static_cast<NotificationBus*>(self);
  const char *name = nullptr, *before = nullptr, *after = nullptr;
  if (sd_bus_message_read(message, "sss", &name, &before, &after) < 0 || std::strcmp(name, kService) != 0) return 0;
  // The signal may arrive after the owner is known: a service the bus
  // started for our call answered it (and so named itself) before the
  // signal of its start was handled. Only another owner is a new service,
  // whose notifications ours are not; and only the owner known leaving is
  // the service gone.
  if (after && *after) {
    if (bus->owner_ == after) return 0;
    bus->owner_ = after;
    bus->serviceThere_ = true;
    bus->capabilitiesKnown_ = false;
    bus->shown_.clear();
    if (bus->events_.serviceAppeared) bus->events_.serviceAppeared();
  } else if (bus->owner_.empty() || !before || bus->owner_ == before) {
    bus->OwnerLeft();
  }
  return 0;
}

int NotificationBus::OnActionInvoked(sd_bus_message* message, void* self, sd_bus_error*) {
  auto* bus = static_cast<NotificationBus*>(self);
  const char* sender = sd_bus_message_get_sender(message);
  std::uint32_t id = 0;
  const char* action = nullptr;
  if (!sender || bus->owner_ != sender || sd_bus_message_read(message, "us", &id, &action) < 0) return 0;
  if (std::find(bus->shown_.begin(), bus->shown_.end(), id) == bus->shown_.end()) return 0;
  if ((std::strcmp(action, "default") == 0 || std::strcmp(action, "open") == 0) && bus->events_.openRequested)
    bus->events_.openRequested();
  return 0;
}

int NotificationBus::OnClosed(sd_bus_message* message, void* self, sd_bus_error*) {
  auto* bus = static_cast<NotificationBus*>(self);
  const char* sender = sd_bus_message_get_sender(message);
  std::uint32_t id = 0;
  if (!sender || bus->owner_ != sender || sd_bus_message_read(message, "u", &id) < 0) return 0;
  bus->shown_.erase(std::remove(bus->shown_.begin(), bus->shown_.end(), id), bus->shown_.end());
  return 0;
}
