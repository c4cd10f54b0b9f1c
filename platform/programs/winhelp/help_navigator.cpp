/*
 * Moves through the topics of a parsed file and searches their titles. GoTo and Contents both end
 * in GoToIndex, which checks the position and puts the topic being left on the history that Back
 * pops. The file is held by reference and must outlive the navigator.
 */
#include "platform/programs/winhelp/help_navigator.h"

#include <algorithm>
#include <string>

namespace {

// Case folding for Windows-1252: ASCII and the accented letters.
unsigned char Folded(unsigned char c) {
  // Capitals lie 32 below their small letters: 0xC9 becomes 0xE9. 0xD7 is the multiplication sign,
  // which has no small form.
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 32);
  return c;
}

std::string FoldedText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(Folded(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

HelpNavigator::HelpNavigator(const HelpFile& file) : file_(file), current_(std::max(file.IndexTopic(), 0)) {}

bool HelpNavigator::GoTo(std::string_view id) { return GoToIndex(file_.FindTopic(id)); }

bool HelpNavigator::GoToIndex(int topic) {
  if (topic < 0 || topic >= static_cast<int>(file_.topics.size())) return false;
  // No history entry here, or Back would appear to do nothing.
  if (topic == current_) return true;
  history_.push_back(current_);
  current_ = topic;
  return true;
}

bool HelpNavigator::Back() {
  if (history_.empty()) return false;
  current_ = history_.back();
  history_.pop_back();
  return true;
}

void HelpNavigator::Contents() { GoToIndex(std::max(file_.IndexTopic(), 0)); }

std::vector<int> HelpNavigator::SearchTitles(std::string_view query) const {
  const std::string wanted = FoldedText(Trimmed(query));
  std::vector<int> starts, contains;
  for (std::size_t i = 0; i < file_.topics.size(); ++i) {
    const std::string title = FoldedText(file_.topics[i].title);
    const std::size_t at = title.find(wanted);
    // An empty query is found at position 0 of any title, so the whole list lands in this group.
    if (at == 0)
      starts.push_back(static_cast<int>(i));
    else if (at != std::string::npos)
      contains.push_back(static_cast<int>(i));
  }
  auto byTitle = [this](int a, int b) {
    return FoldedText(file_.topics[static_cast<std::size_t>(a)].title) < FoldedText(file_.topics[static_cast<std::size_t>(b)].title);
  };
  // Titles that are equal after folding keep their order in the file.
  std::stable_sort(starts.begin(), starts.end(), byTitle);
  std::stable_sort(contains.begin(), contains.end(), byTitle);
  starts.insert(starts.end(), contains.begin(), contains.end());
  return starts;
}
