// What opening and reading a help file costs: parsing a help file of the
// reminder's size and one of 1 MB, laying a 1 MB topic out for a window
// (done again on every change of the window's width), and a title search.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/programs/winhelp/help_file.h"
#include "platform/programs/winhelp/help_navigator.h"
#include "platform/programs/winhelp/topic_layout.h"

namespace {

// `topics` topics of `words` words each, every tenth word a link.
std::string MakeHelp(int topics, int words) {
  std::string text = "#HELP 1\r\n#TITLE Bench\r\n";
  for (int t = 0; t < topics; ++t) {
    text += "#TOPIC " + (t == 0 ? std::string("index") : "t" + std::to_string(t)) + " Topic number " +
            std::to_string(t) + "\r\n";
    for (int w = 0; w < words; ++w) {
      if (w % 10 == 9)
        text += "{t" + std::to_string(1 + (t + w) % (topics - 1)) + "|a link} ";
      else
        text += "word" + std::to_string(w) + " ";
      if (w % 12 == 11) text += "\r\n";
      if (w % 100 == 99) text += "\r\n";
    }
    text += "\r\n";
  }
  return text;
}

CharWidths Widths() {
  CharWidths w;
  for (int i = 0; i < 256; ++i) w[static_cast<std::size_t>(i)] = 5 + i % 4;
  return w;
}

void BM_ParseHelpOfTheReminderSize(benchmark::State& state) {
  const std::string text = MakeHelp(14, 300);  // about quillet.hlp's 20 KB
  for (auto _ : state) benchmark::DoNotOptimize(ParseHelpText(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseHelpOfTheReminderSize);

void BM_ParseOneMegabyte(benchmark::State& state) {
  const std::string text = MakeHelp(2, 90000);
  for (auto _ : state) benchmark::DoNotOptimize(ParseHelpText(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseOneMegabyte)->Unit(benchmark::kMillisecond);

void BM_LayoutOneMegabyteTopic(benchmark::State& state) {
  const HelpParseResult help = ParseHelpText(MakeHelp(2, 90000));
  if (!help.Usable()) state.SkipWithError(DescribeProblems(help.problems).c_str());
  const CharWidths widths = Widths();
  LayoutMetrics metrics;
  metrics.width = 500;
  for (auto _ : state) benchmark::DoNotOptimize(LayoutTopic(help.file.topics[0], widths, metrics));
}
BENCHMARK(BM_LayoutOneMegabyteTopic)->Unit(benchmark::kMillisecond);

void BM_SearchTitles(benchmark::State& state) {
  const HelpParseResult help = ParseHelpText(MakeHelp(500, 10));
  if (!help.Usable() || help.file.topics.size() != 500) state.SkipWithError(DescribeProblems(help.problems).c_str());
  const HelpNavigator navigator(help.file);
  for (auto _ : state) benchmark::DoNotOptimize(navigator.SearchTitles("number 4"));
}
BENCHMARK(BM_SearchTitles);

}  // namespace

BENCHMARK_MAIN();
