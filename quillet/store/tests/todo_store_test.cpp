/*
 * Exercises the store through its public calls: sorted insertion, search, removal, the limit of
 * 1000 items and the walk in position order. Several tests compare addresses as well as texts,
 * because an item must keep its own block while the positions around it move.
 */
#include "quillet/store/todo_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillet/store/tests/store_test_support.h"

namespace {

using Texts = std::vector<std::string>;

TEST(TodoStore, KeepsItemsSortedAndWithoutRepeats) {
  TodoStore store;
  // Nine texts leave seven items, as the second "ant" and the second "y" are repeats. 'Z' (0x5A)
  // sorts before 'a' (0x61), so "Zoo" precedes "ant".
  FillStore(store, {"93/12/24 y", "93/12/24 ant", "00/01/05 x", "93/12/24 Zoo", "93/12/24", "",
             "93/12/24 \xE9", "93/12/24 ant", "93/12/24 y"});
  EXPECT_EQ(StoreTexts(store), (Texts{"", "00/01/05 x", "93/12/24", "93/12/24 Zoo", "93/12/24 ant",
                                 "93/12/24 y", "93/12/24 \xE9"}));
}

struct SearchCase {
  std::string key;
  int position;
  bool found;
};

TEST(TodoStore, SearchKeyGivesTheCountOfItemsBefore) {
  TodoStore store;
  FillStore(store, {"93/12/24 a", "93/12/24 b", "93/12/25", "93/12/25 c", "94/01/01 d"});
  // A key that is not stored gives the position where it would be inserted. "93/12/24" is the
  // beginning of items 0 and 1 and sorts before both, so it gives 0; "93/12/24 bb" follows both
  // and gives 2.
  const SearchCase cases[] = {
      {"", 0, false},         {"00/01/01", 0, false},  {"93/12/24", 0, false},
      {"93/12/24 a", 0, true}, {"93/12/24 b", 1, true}, {"93/12/24 bb", 2, false},
      {"93/12/25", 2, true},  {"93/12/25 c", 3, true}, {"93/12/26", 4, false},
      {"94/01/01 d", 4, true}, {"99/01/01", 5, false},
  };
  for (const SearchCase& c : cases) {
    const SearchResult got = store.SearchKey(c.key);
    EXPECT_EQ(got.position, c.position) << c.key;
    EXPECT_EQ(got.found, c.found) << c.key;
  }
  store.ResetStore();
  EXPECT_EQ(store.SearchKey("93/12/24").position, 0);
  EXPECT_FALSE(store.SearchKey("93/12/24").found);
}

TEST(TodoStore, RemoveItemHandsTheItemBack) {
  TodoStore store;
  FillStore(store, {"93/12/24 a", "93/12/24 b", "93/12/25 c"});
  const TodoItem& middle = store.ItemAt(1);
  std::unique_ptr<TodoItem> taken = store.RemoveItem(middle);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken.get(), &middle);  // the same block, not a copy
  EXPECT_EQ(StoreTexts(store), (Texts{"93/12/24 a", "93/12/25 c"}));

  // The dialog gives it a new text and puts it back.
  taken->SetText("93/12/26 b");
  // The text was changed while the item was out of the store. Changing it inside would leave it at
  // its old position and break the order the search relies on.
  store.InsertItem(std::move(taken));
  EXPECT_EQ(StoreTexts(store), (Texts{"93/12/24 a", "93/12/25 c", "93/12/26 b"}));

  // Removal goes by text, so a temporary item serves as the key.
  EXPECT_EQ(store.RemoveItem(TodoItem("not stored")), nullptr);
  EXPECT_EQ(store.ItemCount(), 3);
}

TEST(TodoStore, ItemsStayPutWhilePositionsMove) {
  TodoStore store;
  FillStore(store, {"93/12/24 m"});
  const TodoItem& item = store.ItemAt(0);
  // Texts beginning with "00/" sort before "93", so the 100 inserts push the item from position 0
  // to 100 while the reference must still reach it.
  for (int i = 0; i < 100; ++i) store.InsertItem(std::make_unique<TodoItem>("00/" + std::to_string(i)));
  EXPECT_EQ(item.Text(), "93/12/24 m");
  EXPECT_EQ(&store.ItemAt(store.ItemCount() - 1), &item);
}

TEST(TodoStore, HoldsAtMost1000Items) {
  TodoStore store;
  store.ResetStore();
  // Counting from 10000 keeps every number at five digits, so byte order is number order. The last
  // five, 11000 to 11004, meet a full store and are dropped.
  for (int i = 0; i < 1005; ++i) {
    store.InsertItem(std::make_unique<TodoItem>("93/12/24 " + std::to_string(10000 + i)));
  }
  EXPECT_EQ(store.ItemCount(), 1000);
  EXPECT_EQ(store.ItemAt(999).Text(), "93/12/24 10999");
}

TEST(TodoStore, FirstMatchOffersItemsInOrder) {
  TodoStore store;
  FillStore(store, {"93/12/24 b", "93/12/24 a", "93/12/25 a"});
  std::vector<std::string> offered;
  // The walk ends at the first match, so only one text is offered although "93/12/25 a" would
  // match too.
  const TodoItem* match = store.FirstMatch([&](const TodoItem& item) {
    offered.emplace_back(item.Text());
    return item.Text().ends_with(" a");
  });
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match, &store.ItemAt(0));
  EXPECT_EQ(offered, (Texts{"93/12/24 a"}));
  EXPECT_EQ(store.FirstMatch([](const TodoItem& item) { return item.Text().starts_with("93/12/25"); }),
            &store.ItemAt(2));
  EXPECT_EQ(store.FirstMatch([](const TodoItem&) { return false; }), nullptr);
}

}  // namespace
