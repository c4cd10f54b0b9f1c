// Where the reader is in a help file: the topic shown, the way back, the
// contents, and the search over topic titles. Knows no window.
#pragma once

#include <string_view>
#include <vector>

#include "platform/programs/winhelp/help_file.h"

class HelpNavigator {
 public:
  // Starts at the index topic (the file must have one).
  explicit HelpNavigator(const HelpFile& file);

  const HelpTopic& Current() const { return file_.topics[static_cast<std::size_t>(current_)]; }
  int CurrentIndex() const { return current_; }

  // Shows the topic with this id; the topic left behind goes on the way
  // back. A link to the topic already shown changes nothing. False (and
  // nothing changes) when no topic has this id.
  bool GoTo(std::string_view id);
  bool GoToIndex(int topic);
  // The topic shown before this one; false when there is none.
  bool Back();
  bool CanGoBack() const { return !history_.empty(); }
  // The index topic, as a step that Back undoes.
  void Contents();

  // Topics whose title holds `query` (case-insensitive; blanks around it
  // ignored): titles that begin with it first, then the others, each group
  // in alphabetical order. An empty query gives every topic.
  std::vector<int> SearchTitles(std::string_view query) const;

 private:
  const HelpFile& file_;
  int current_ = 0;
  std::vector<int> history_;
};
