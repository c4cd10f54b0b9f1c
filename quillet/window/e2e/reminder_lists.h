// What the end-to-end tests read back from a running reminder and its
// folder: today's date in the reminder's two forms, the lines of todo.db,
// an item's list row, and the rows of its two lists as spy lists them.
#pragma once

#include <string>
#include <vector>

#include "platform/testing/xvfb_session.h"

using Lines = std::vector<std::string>;

// Today as the reminder keeps it ("YY/MM/DD") and as the dialog takes it.
struct Today {
  std::string key;
  std::string typed;
};
Today LocalToday();

// The CR LF lines of a data file.
Lines FileLines(const std::string& bytes);

// A list row of an item: "YY/MM/DD text" reads "MM/DD/YY - text".
std::string Row(const std::string& item);

// The rows of the reminder's due list (id 501) and day list (id 502) in
// the output of `spy list`.
struct ListRows {
  Lines due, day;
  bool operator==(const ListRows&) const = default;
};
ListRows ParseLists(const std::string& listing);
// The two lists of the reminder running in the session `sessionDir`, read
// with spy.
ListRows ListsThroughSpy(XvfbSession& xvfb, const std::string& spy, const std::string& sessionDir);
