// libFuzzer target: any bytes through the parser, and every usable result
// through the layout and the navigator, as the viewer would use them; the
// same bytes as a help source through helpc's conversion.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/programs/winhelp/help_file.h"
#include "platform/programs/winhelp/help_navigator.h"
#include "platform/programs/winhelp/help_source.h"
#include "platform/programs/winhelp/topic_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const CompiledHelp compiled = CompileHelpSource(bytes);
  if (compiled.problems.empty() && !ParseHelpText(compiled.bytes).Usable()) __builtin_trap();
  const HelpParseResult result = ParseHelpText(bytes);
  (void)DescribeProblems(result.problems);
  if (!result.Usable()) return 0;
  CharWidths widths;
  for (int i = 0; i < 256; ++i) widths.bytes[static_cast<std::size_t>(i)] = 1 + i % 9;
  // Half the inputs laid out as UTF-8, with its characters of several bytes.
  if (size % 2) {
    widths.page = CodePage::Utf8;
    widths.wide = [](std::string_view character) { return static_cast<int>(character.size()) * 3; };
  }
  LayoutMetrics metrics;
  metrics.width = 1 + static_cast<int>(size % 300);
  HelpNavigator navigator(result.file);
  for (const HelpTopic& topic : result.file.topics) {
    const TopicLayout layout = LayoutTopic(topic, widths, metrics);
    for (const LayoutLink& link : layout.links) navigator.GoTo(link.target);
  }
  while (navigator.Back()) {
  }
  (void)navigator.SearchTitles(result.file.topics.front().title.substr(0, 3));
  return 0;
}
