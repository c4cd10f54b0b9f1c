// Speed of the store's hot paths at its full size of 1000 items.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "quillet/calendar/calendar_state.h"
#include "platform/kernel/clock.h"
#include "platform/testing/scratch_folder.h"
#include "quillet/store/data_file.h"
#include "quillet/store/day_queries.h"
#include "quillet/store/todo_store.h"

namespace {

// 1000 items spread over three years, as "YY/MM/DD text".
std::string ItemText(int i) {
  const int year = 92 + i / 360;
  const int month = 1 + (i / 30) % 12;
  const int day = 1 + i % 28;
  char key[16];
  std::snprintf(key, sizeof key, "%02d/%02d/%02d", year, month, day);
  return std::string(key) + " reminder number " + std::to_string(i) + " to do";
}

void FillThousand(TodoStore& store) {
  store.ResetStore();
  for (int i = 0; i < 1000; ++i) store.InsertItem(std::make_unique<TodoItem>(ItemText(i)));
}

// The file as SaveStore writes it (sorted), and the same lines in reverse,
// which makes every insertion move all the items before it.
void LoadThousandLines(benchmark::State& state, bool reversed) {
  ScratchFolder dir;
  TodoStore store;
  FillThousand(store);
  {
    std::ofstream out(kDataFileName, std::ios::binary);
    for (int n = 0; n < 1000; ++n) out << store.ItemAt(reversed ? 999 - n : n).Text() << "\r\n";
  }
  for (auto _ : state) {
    LoadStore(store);
    benchmark::DoNotOptimize(store.ItemCount());
  }
}

void BM_LoadStore1000Lines(benchmark::State& state) { LoadThousandLines(state, false); }
BENCHMARK(BM_LoadStore1000Lines)->Unit(benchmark::kMicrosecond);

void BM_LoadStore1000LinesReversed(benchmark::State& state) { LoadThousandLines(state, true); }
BENCHMARK(BM_LoadStore1000LinesReversed)->Unit(benchmark::kMicrosecond);

void BM_SaveStore1000Items(benchmark::State& state) {
  ScratchFolder dir;
  TodoStore store;
  FillThousand(store);
  for (auto _ : state) SaveStore(store);
}
BENCHMARK(BM_SaveStore1000Items)->Unit(benchmark::kMicrosecond);

void BM_UpdateDayCounts1000Items(benchmark::State& state) {
  TodoStore store;
  FillThousand(store);
  SetVirtualClock(DosDate{1993, 6, 15, 2}, DosTime{});
  CalendarState calendar;
  InitialiseCalendar(calendar);
  DayCounts counts;
  for (auto _ : state) {
    UpdateDayCounts(counts, store, calendar);
    benchmark::DoNotOptimize(counts.DayCount);
  }
  UseRealClock();
}
BENCHMARK(BM_UpdateDayCounts1000Items)->Unit(benchmark::kNanosecond);

// A month pane asks, for each of its 31 days, whether any item carries it;
// here no item does, so each scan runs through all 1000.
void BM_MonthOfFirstMatchScans(benchmark::State& state) {
  TodoStore store;
  FillThousand(store);
  for (auto _ : state) {
    for (int day = 1; day <= 31; ++day) {
      const TodoItem* match = store.FirstMatch([day](const TodoItem& item) {
        const FieldValue year = ReadField(item, DateField::Year);
        const FieldValue month = ReadField(item, DateField::Month);
        const FieldValue itemDay = ReadField(item, DateField::Day);
        return year.value == 80 && month.value == 7 && itemDay.value == day;
      });
      benchmark::DoNotOptimize(match);
    }
  }
}
BENCHMARK(BM_MonthOfFirstMatchScans)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
