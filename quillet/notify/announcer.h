// What the companion has to announce, and when, apart from any bus: the due
// items at the start, the new day's items at midnight, and an item for
// today or earlier that appears in todo.db while it runs. Each event adds
// items to those waiting; the next notification takes them all, and none is
// announced twice on one day (AnnouncedItems). Items wait while no
// notification service is there.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "quillet/notify/announced_items.h"

class TodoStore;

class Announcer {
 public:
  // `announced`: what the state file holds for `today`.
  Announcer(const CommandDate& today, AnnouncedItems announced);

  // The start (the login): every due item.
  void Begin(const TodoStore& store);
  // todo.db was read again: the items it did not hold before, when due.
  void StoreReloaded(const TodoStore& store);
  // The local day is now `day` (midnight, or the clock was set): that day's
  // items; what was announced before counts for the day it was on.
  void DayChanged(const TodoStore& store, const CommandDate& day);

  // The items of the next notification, in store order: those waiting that
  // are still in the store and not yet announced today.
  std::vector<std::string> Waiting(const TodoStore& store) const;
  // The notification with `items` was shown.
  void MarkAnnounced(const std::vector<std::string>& items);

  const CommandDate& Today() const { return announced_.day; }
  const AnnouncedItems& Announced() const { return announced_; }

 private:
  void Remember(const TodoStore& store);

  AnnouncedItems announced_;
  std::set<std::string> known_;    // the store's items at the last look
  std::set<std::string> waiting_;  // to be announced
};
