/*
 * Runs a calendar text through a series of checks and returns the first problem as a message.
 * Size, NUL bytes and encoding are settled for the whole text before its lines are walked with a
 * stack of the open BEGIN names.
 */
#include "quillet/command/calendar_limits.h"

#include <vector>

#include "platform/kernel/codepage1252.h"

namespace {

// A physical line without its line end (CR LF or LF).
std::string_view Unended(std::string_view line) {
  // Without this, "END:VTODO" with a CR would not match the name on the stack.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  // Setting bit 0x20 turns 'B' (0x42) into 'b' (0x62), so "begin:" matches "BEGIN:".
  for (std::size_t i = 0; i < start.size(); ++i)
    if ((text[i] | 0x20) != (start[i] | 0x20)) return false;
  return true;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

}  // namespace

std::string CalendarTextProblem(std::string_view text) {
  if (text.size() > kMostCalendarBytes) return "the file is larger than 8 MB; no calendar of reminders is";
  if (text.find('\0') != std::string_view::npos) return "the file is not text (it holds NUL bytes)";
  // The loop has no step of its own; the call moves `at` forward.
  for (std::size_t at = 0; at < text.size();) {
    if (NextUtf8CodePoint(text, at) == kBrokenUtf8) return "the file is not UTF-8 text";
  }
  std::vector<std::string> open;
  std::size_t lineNumber = 0;
  bool sawCalendar = false;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    // A last line without a line end runs to the end of the text.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Unended(text.substr(start, end - start));
    ++lineNumber;
    start = end + 1;
    if (line.size() > kMostCalendarLineBytes)
      return "line " + std::to_string(lineNumber) + " is longer than 64 KB";
    // Folded continuation lines begin with a blank and are never BEGIN/END.
    if (StartsWithNoCase(line, "BEGIN:")) {
      open.push_back(Upper(line.substr(6)));
      if (open.back() == "VCALENDAR") sawCalendar = true;
    } else if (StartsWithNoCase(line, "END:")) {
      // An END must close the innermost open name: BEGIN:VCALENDAR, BEGIN:VTODO, END:VCALENDAR
      // fails at its third line.
      if (open.empty() || open.back() != Upper(line.substr(4)))
        return "line " + std::to_string(lineNumber) + ": END:" + std::string(line.substr(4)) + " closes nothing open";
      open.pop_back();
    }
  }
  if (!open.empty()) return "the file ends inside BEGIN:" + open.back() + " (cut short?)";
  if (!sawCalendar) return "the file holds no VCALENDAR";
  return "";
}
