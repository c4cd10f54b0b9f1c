// Which items of the store a day brings, by the same runs of positions the
// `quillet list` command and the reminder's lists use: the items of a day
// run from its DateKey to the next day's; the due items are every item that
// sorts before the next day's key.
#pragma once

#include <string>
#include <vector>

#include "quillet/command/command_dates.h"

class TodoStore;

// The item texts, in store order.
std::vector<std::string> DueItems(const TodoStore& store, const CommandDate& today);
std::vector<std::string> DayItems(const TodoStore& store, const CommandDate& day);
