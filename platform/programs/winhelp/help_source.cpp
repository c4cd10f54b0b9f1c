/*
 * Goes through a help source line by line, checking its characters and building two texts: one to
 * check and one to ship. ParseHelpText then reads the first, and the second is given out only when
 * neither step found a problem. A finding the parser calls not fatal therefore refuses the source
 * too.
 */
#include "platform/programs/winhelp/help_source.h"

#include "platform/kernel/codepage1252.h"

namespace {

bool IsComment(std::string_view line) { return line.size() >= 2 && line[0] == '#' && line[1] == ';'; }

}  // namespace

CompiledHelp CompileHelpSource(std::string_view source) {
  CompiledHelp out;
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  // Comment lines are kept as empty comments while checking, so that line
  // numbers stay those of the source; the help file leaves them out.
  std::string checked, shipped;
  std::size_t start = 0;
  int line = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view text = source.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    ++line;
    const std::string kept(text);
    for (std::size_t i = 0; i < text.size();) {
      const char32_t code = NextUtf8CodePoint(text, i);
      if (code == kBrokenUtf8 || (code < 0x20 && code != '\t')) {
        out.problems.push_back(
            HelpProblem{line, code == kBrokenUtf8 ? "not UTF-8 text" : "a control character", true});
        // Leaves the character loop only: one finding per line, while later lines are still looked
        // at.
        break;
      }
    }
    if (IsComment(kept)) {
      checked += "#;\r\n";
    } else {
      checked += kept + "\r\n";
      shipped += kept + "\r\n";
    }
    // A last line without LF puts `start` past the end, which ends the loop.
    start = end + 1;
  }
  if (!out.problems.empty()) return out;
  HelpParseResult parsed = ParseHelpText(checked);
  out.problems = std::move(parsed.problems);
  if (out.problems.empty()) out.bytes = std::move(shipped);
  return out;
}
