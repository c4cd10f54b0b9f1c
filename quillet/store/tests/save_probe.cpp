// Loads the store from todo.db in the current directory, adds the item given
// as the first argument, saves, and prints "saved". The kill test runs it
// under strace and kills it at one system call after another.
#include <cstdio>
#include <memory>

#include "quillet/store/data_file.h"
#include "quillet/store/todo_store.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: save_probe ITEM\n");
    return 2;
  }
  TodoStore store;
  LoadStore(store);
  store.InsertItem(std::make_unique<TodoItem>(argv[1]));
  SaveStore(store);
  std::printf("saved\n");
  return 0;
}
