// What opening and reading a help file costs: parsing a help file of the
// reminder's size and one of 1 MB, parsing files of many small topics (the
// time should grow with the number of topics, not its square), laying a
// 1 MB topic out for a window (done again on every change of the window's
// width), and a title search.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <optional>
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
  for (int i = 0; i < 256; ++i) w.bytes[static_cast<std::size_t>(i)] = 5 + i % 4;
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

// `topics` small topics, each with two links to others further on.
std::string MakeManyTopics(int topics) {
  std::string text = "#HELP 1\r\n";
  for (int t = 0; t < topics; ++t) {
    const std::string id = t == 0 ? std::string("index") : "t" + std::to_string(t);
    text += "#TOPIC " + id + " Topic " + std::to_string(t) + "\r\nSee {t" + std::to_string(1 + (t * 7) % (topics - 1)) +
            "} and {t" + std::to_string(1 + (t + 1) % (topics - 1)) + "|the next one}.\r\n\r\n";
  }
  return text;
}

// Heap bytes in use now (glibc's count, large blocks mapped on their own
// included).
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Parses `text` once per iteration; answers the heap bytes the last parsed
// file held, and sets the file_MB and held_per_byte counters.
std::size_t ParseMeasuringHeld(benchmark::State& state, const std::string& text) {
  std::size_t held = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    std::optional<HelpParseResult> help = ParseHelpText(text);
    held = HeapInUse() - before;
    if (!help->Usable()) state.SkipWithError(DescribeProblems(help->problems).c_str());
    benchmark::DoNotOptimize(help);
  }
  state.counters["file_MB"] = static_cast<double>(text.size()) / (1024 * 1024);
  state.counters["held_per_byte"] = static_cast<double>(held) / static_cast<double>(text.size());
  return held;
}

// Parsing in time proportional to the file: the ratio of the times for
// 100 000 and 10 000 topics is near 10 (the complexity line says "N").
// held_per_byte is the memory the parsed file holds, per byte of the file.
void BM_ParseManyTopics(benchmark::State& state) {
  const std::string text = MakeManyTopics(static_cast<int>(state.range(0)));
  ParseMeasuringHeld(state, text);
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseManyTopics)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A file near the size limit made only of links, the most a parser holds
// per byte.
void BM_ParseLargestFileOfLinks(benchmark::State& state) {
  std::string text = "#HELP 1\r\n#TOPIC index I\r\n";
  while (text.size() < kMaxHelpFileBytes - 64) text += "{index}{index}{index}{index}{index}{index}{index}\r\n";
  const std::size_t held = ParseMeasuringHeld(state, text);
  state.counters["held_MB"] = static_cast<double>(held) / (1024 * 1024);
}
BENCHMARK(BM_ParseLargestFileOfLinks)->Unit(benchmark::kMillisecond)->Iterations(1);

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
