// The announcer's rules: what each event makes wait, what a notification
// takes, and that nothing is announced twice on one day.
#include "quillet/notify/announcer.h"

#include <gtest/gtest.h>

#include <memory>

#include "quillet/store/todo_store.h"

namespace {

using Items = std::vector<std::string>;

// Emptying the store first makes a second Fill stand for a data file that was rewritten, not one
// that was added to.
void Fill(TodoStore& store, const Items& items) {
  store.ResetStore();
  for (const std::string& item : items) store.InsertItem(std::make_unique<TodoItem>(item));
}

// Takes the next notification as shown.
Items Announce(Announcer& announcer, const TodoStore& store) {
  // Waiting() alone takes nothing: the same items come back from it until MarkAnnounced() records
  // them as shown.
  Items items = announcer.Waiting(store);
  if (!items.empty()) announcer.MarkAnnounced(items);
  return items;
}

constexpr CommandDate kToday{2026, 3, 14};

// Due means dated today or earlier, so tomorrow's item and the undated note stay out. A bare date
// counts as an item, and sorts before the same date followed by text.
TEST(Announcer, StartTakesEveryDueItemInStoreOrder) {
  TodoStore store;
  Fill(store, {"26/03/15 tomorrow", "26/03/14 today", "25/12/24 last year", "undated note", "26/03/14"});
  Announcer announcer(kToday, {});
  announcer.Begin(store);
  EXPECT_EQ(Announce(announcer, store), (Items{"25/12/24 last year", "26/03/14", "26/03/14 today"}));
  EXPECT_EQ(Announce(announcer, store), Items{});
}

TEST(Announcer, WhatTheStateFileHoldsForTodayIsNotRepeated) {
  TodoStore store;
  Fill(store, {"26/03/13 a", "26/03/14 b"});
  // The state holds hashes, not texts, so an item is known again only if its whole text is
  // unchanged.
  Announcer announcer(kToday, AnnouncedItems{kToday, {ItemHash("26/03/13 a")}});
  announcer.Begin(store);
  EXPECT_EQ(Announce(announcer, store), Items{"26/03/14 b"});
}

TEST(Announcer, AnotherDaysStateFileCountsForNothing) {
  TodoStore store;
  Fill(store, {"26/03/13 a"});
  // The hash matches but its day is the 13th, so an item still overdue is announced once more when
  // the announcer starts on the 14th.
  Announcer announcer(kToday, AnnouncedItems{{2026, 3, 13}, {ItemHash("26/03/13 a")}});
  announcer.Begin(store);
  EXPECT_EQ(Announce(announcer, store), Items{"26/03/13 a"});
}

TEST(Announcer, ReloadTakesOnlyNewDueItems) {
  struct Case {
    const char* what;
    Items after;
    Items announced;
  };
  const Case cases[] = {
      {"the same file again", {"26/03/14 a"}, {}},
      {"a new item for today", {"26/03/14 a", "26/03/14 b"}, {"26/03/14 b"}},
      {"a new overdue item", {"26/03/14 a", "26/01/01 old"}, {"26/01/01 old"}},
      {"a new future item", {"26/03/14 a", "26/03/15 c"}, {}},
      {"an item removed", {}, {}},
  };
  // Each case starts with "26/03/14 a" already announced, so whatever comes out after the reload
  // is due to the new contents alone.
  for (const Case& c : cases) {
    TodoStore store;
    Fill(store, {"26/03/14 a"});
    Announcer announcer(kToday, {});
    announcer.Begin(store);
    Announce(announcer, store);
    Fill(store, c.after);
    announcer.StoreReloaded(store);
    EXPECT_EQ(Announce(announcer, store), c.announced) << c.what;
  }
}

// What was announced is remembered for the day even while the item is gone. The reload of the
// empty store in between is what lets the announcer see it gone.
TEST(Announcer, ItemRemovedAndAddedAgainTheSameDayIsNotRepeated) {
  TodoStore store;
  Fill(store, {"26/03/14 a"});
  Announcer announcer(kToday, {});
  announcer.Begin(store);
  Announce(announcer, store);
  Fill(store, {});
  announcer.StoreReloaded(store);
  Fill(store, {"26/03/14 a"});
  announcer.StoreReloaded(store);
  EXPECT_EQ(Announce(announcer, store), Items{});
}

TEST(Announcer, MidnightTakesTheNewDaysItemsOnly) {
  TodoStore store;
  Fill(store, {"26/03/13 overdue", "26/03/14 today", "26/03/15 new day", "26/03/16 later"});
  Announcer announcer(kToday, {});
  announcer.Begin(store);
  Announce(announcer, store);
  // On the 15th the items of the 13th and 14th are both overdue, but a change of day adds only
  // what is dated the new day. A start on the 15th with no state would take them too.
  announcer.DayChanged(store, {2026, 3, 15});
  EXPECT_EQ(Announce(announcer, store), Items{"26/03/15 new day"});
  // The record starts afresh with the new day: the two hashes of the 14th are dropped and only the
  // new item's is left.
  EXPECT_EQ(announcer.Announced().day, (CommandDate{2026, 3, 15}));
  EXPECT_EQ(announcer.Announced().items.size(), 1u);
}

TEST(Announcer, ItemsWaitUntilShownAndLeaveWhenRemoved) {
  TodoStore store;
  Fill(store, {"26/03/14 a", "26/03/14 b"});
  Announcer announcer(kToday, {});
  announcer.Begin(store);
  // No service yet: nothing is marked; one item goes meanwhile.
  Fill(store, {"26/03/14 b"});
  // A reload brings nothing new here, yet b must go on waiting because it was never marked, while
  // a must leave because it is no longer in the store.
  announcer.StoreReloaded(store);
  EXPECT_EQ(announcer.Waiting(store), Items{"26/03/14 b"});
  EXPECT_EQ(Announce(announcer, store), Items{"26/03/14 b"});
}

// Years have two digits, so 00/01/01 sorts ahead of 99/12/30 and counts as past. The day after
// 99/12/31 would sort to the front as well, so it cannot mark where the due items end.
TEST(Announcer, YearEndingIn99RunsToTheEndOfTheStore) {
  TodoStore store;
  Fill(store, {"99/12/31 eve", "00/01/01 new year", "99/12/30 earlier"});
  Announcer announcer({2099, 12, 31}, {});
  announcer.Begin(store);
  // As `quillet list --due`: the run of 31 December 2099 ends with the store.
  EXPECT_EQ(Announce(announcer, store), (Items{"00/01/01 new year", "99/12/30 earlier", "99/12/31 eve"}));
}

}  // namespace
