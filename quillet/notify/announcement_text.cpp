/*
 * Builds the summary and body of a notification. Rows pass through ListLine and are then converted
 * character by character from the platform's code page to UTF-8.
 */
#include "quillet/notify/announcement_text.h"

#include "platform/kernel/code_page.h"
#include "platform/kernel/codepage1252.h"
#include "quillet/window/list_line.h"

namespace {

std::string Utf8Row(const std::string& item, bool markup) {
  const std::string line = ListLine(item);
  const CodePage page = PlatformCodePage();
  std::string row;
  for (std::size_t at = 0; at < line.size();) {
    // The markup tests use the raw byte and the control test the decoded character; `at` then
    // moves on by the character's length.
    const char byte = line[at];
    std::size_t length = 1;
    const char32_t code = CharAt(line, at, length, page);
    if (markup && byte == '<') row += "&lt;";
    else if (markup && byte == '>') row += "&gt;";
    else if (markup && byte == '&') row += "&amp;";
    else if (code < 0x20 || (code >= 0x7f && code < 0xA0)) {
      // A control character, and a byte the code page leaves unassigned,
      // shows as '?': the bus carries only printable UTF-8 well.
      row += '?';
    } else {
      AppendUtf8(row, code);
    }
    at += length;
  }
  return row;
}

}  // namespace

AnnouncementText AnnouncementOf(const std::vector<std::string>& items, bool markup) {
  AnnouncementText text;
  text.summary = items.size() == 1 ? "1 item due" : std::to_string(items.size()) + " items due";
  // Seven items give five rows and "and 2 more"; exactly five give no such line. The line end goes
  // before a row, so none trails.
  for (std::size_t i = 0; i < items.size() && i < kRowsShown; ++i) {
    if (i > 0) text.body += '\n';
    text.body += Utf8Row(items[i], markup);
  }
  if (items.size() > kRowsShown) text.body += "\nand " + std::to_string(items.size() - kRowsShown) + " more";
  return text;
}
