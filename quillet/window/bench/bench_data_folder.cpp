#include "quillet/window/bench/bench_data_folder.h"

#include <chrono>
#include <cstdio>
#include <fstream>

namespace {

// "YY/MM/DD Item nnnn of the benchmark list", from 1 September 1993 on,
// about five items a day.
std::string ItemLine(int index) {
  using namespace std::chrono;
  // Index 181 falls on 1 March 1994 and 182 is 1 September again; the index in the text keeps
  // lines of one day distinct.
  const year_month_day day{sys_days{year{1993} / September / 1} + days{index % 182}};
  char line[64];
  std::snprintf(line, sizeof line, "%02d/%02u/%02u Item %04d of the benchmark list", static_cast<int>(day.year()) % 100,
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()), index);
  return line;
}

}  // namespace

BenchDataFolder::BenchDataFolder(int count) : folder_("reminder_bench_" + std::to_string(count)) {
  std::ofstream out(folder_ / "todo.db", std::ios::binary);
  for (int i = 0; i < count; ++i) out << ItemLine(i) << "\r\n";
}
