// The companion's side of the desktop's notification service
// (org.freedesktop.Notifications on the session bus), through sd-bus. It
// knows whether a service is there (its owner, or one the bus can start),
// shows a notification, and reports the "default" and "open" actions of its
// own notifications, when they come from the service's owner.
#pragma once

#include <poll.h>
#include <systemd/sd-bus.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "quillet/notify/announcement_text.h"

class NotificationBus {
 public:
  struct Events {
    std::function<void()> serviceAppeared;  // a service took the name
    std::function<void()> openRequested;    // the user chose to open the reminder
  };

  // Connects to the session bus; nullptr, with the reason, when there is none.
  static std::unique_ptr<NotificationBus> Connect(Events events, std::string& error);
  ~NotificationBus();
  NotificationBus(const NotificationBus&) = delete;
  NotificationBus& operator=(const NotificationBus&) = delete;

  // What poll() waits on for the bus, and how long (-1: no limit).
  pollfd PollEntry() const;
  int PollTimeoutMs() const;
  // Handles everything that has arrived; false once the bus is gone (the
  // session ended).
  bool Process();

  // Whether a notification may be sent: a service owns the name, or the
  // bus can start one.
  bool ServiceThere() const { return serviceThere_; }

  enum class Sent { Shown, NoService, Failed };
  Sent Show(const std::vector<std::string>& items);

 private:
  explicit NotificationBus(Events events) : events_(std::move(events)) {}
  bool Watch();
  void LearnOwner();
  void LearnCapabilities();
  bool BusStartsService();  // the bus lists the name as one it can start
  void OwnerLeft();
  void ServiceGone(const char* why);  // says so once, on stderr
  static int OnOwnerChanged(sd_bus_message* message, void* self, sd_bus_error* error);
  static int OnActionInvoked(sd_bus_message* message, void* self, sd_bus_error* error);
  static int OnClosed(sd_bus_message* message, void* self, sd_bus_error* error);

  Events events_;
  sd_bus* bus_ = nullptr;
  sd_bus_slot* slots_[3] = {};
  std::string owner_;  // the unique name of the service's connection
  bool serviceThere_ = false;
  bool capabilitiesKnown_ = false;
  bool actions_ = false;  // the service shows actions
  bool markup_ = false;   // the service reads the body as markup
  std::deque<std::uint32_t> shown_;  // ids of our notifications still open
};
