/*
 * Decides what to announce from three sets: known_ tells which items are new after a reload,
 * waiting_ gathers candidates, and announced_ filters out what was already shown today.
 */
#include "quillet/notify/announcer.h"

#include <algorithm>

#include "quillet/notify/due_items.h"
#include "quillet/store/todo_store.h"

Announcer::Announcer(const CommandDate& today, AnnouncedItems announced) : announced_(std::move(announced)) {
  if (announced_.day != today) announced_ = AnnouncedItems{today, {}};
}

void Announcer::Remember(const TodoStore& store) {
  known_.clear();
  for (int position = 0; position < store.ItemCount(); ++position) known_.emplace(store.ItemAt(position).Text());
}

void Announcer::Begin(const TodoStore& store) {
  for (std::string& item : DueItems(store, Today())) waiting_.insert(std::move(item));
  Remember(store);
}

// The comparison needs the items of the previous look, so Remember comes last; run first, it would
// make every item known.
void Announcer::StoreReloaded(const TodoStore& store) {
  for (std::string& item : DueItems(store, Today()))
    if (!known_.contains(item)) waiting_.insert(std::move(item));
  Remember(store);
}

// The same day returns early, or its announced items would be forgotten and shown again. waiting_
// is kept, so items not yet shown carry over.
void Announcer::DayChanged(const TodoStore& store, const CommandDate& day) {
  if (day == Today()) return;
  announced_ = AnnouncedItems{day, {}};
  for (std::string& item : DayItems(store, day)) waiting_.insert(std::move(item));
}

std::vector<std::string> Announcer::Waiting(const TodoStore& store) const {
  std::vector<std::string> items;
  for (int position = 0; position < store.ItemCount(); ++position) {
    const std::string_view item = store.ItemAt(position).Text();
    if (waiting_.contains(std::string(item)) && !announced_.items.contains(ItemHash(item))) items.emplace_back(item);
  }
  return items;
}

// Empties waiting_ whole, so `items` should be the full result of Waiting.
void Announcer::MarkAnnounced(const std::vector<std::string>& items) {
  for (const std::string& item : items) announced_.items.insert(ItemHash(item));
  // What was waiting and is now announced, or gone from the store, or
  // announced earlier today, waits no longer.
  waiting_.clear();
}
