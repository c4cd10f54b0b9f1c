// The text of one notification: "3 items due" as its summary, the items'
// rows as the lists show them (12/24/26 - Buy gifts) in its body, a few of
// them and then "and N more".
#pragma once

#include <string>
#include <vector>

inline constexpr std::size_t kRowsShown = 5;

struct AnnouncementText {
  std::string summary;
  std::string body;  // UTF-8, one row a line
};

// `items` are item texts (the file's code page, Windows-1252). With
// `markup` (a server that reads the body as markup) the rows' <, > and &
// are written as entities, so that an item is shown as it is typed.
AnnouncementText AnnouncementOf(const std::vector<std::string>& items, bool markup);
