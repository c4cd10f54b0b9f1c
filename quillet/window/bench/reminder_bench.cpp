// Figures of the reminder, run in-process on the headless display with the
// virtual clock and 1000 items in todo.db (999 for the add, which a full
// store refuses):
//   BM_StartUpToFirstFrame  from the first step of start-up until the main
//                           loop would first wait: every window created,
//                           painted and presented (target: under 30 ms)
//   BM_NavigationCommand    Next Day / Previous Day as a menu command, each
//                           through Refresh with both month panes repainted
//                           (target: under 2 ms)
//   BM_AddThroughSaveStore  F5's command: the add dialog opens, a text is
//                           typed, Enter; the item is stored, the lists
//                           refilled, todo.db written and the window
//                           refreshed
// The reminder runs its own message loop; the benchmark loops run inside
// its first idle moment (the display's idle hook), then the program is
// closed with its exit command.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "quillet/window/bench/bench_data_folder.h"
#include "quillet/window/item_lists.h"
#include "quillet/window/quillet_start.h"
#include "quillet/window/refresh.h"
#include "quillet/window/reminder_app.h"
#include "quillet/window/reminder_ids.h"
#include "quillet/window/reminder_texts.h"
#include "quillet/window/reminder_state.h"
#include "platform/user/program_start.h"
#include "platform/testing/testing.h"
#include "quillet/store/day_queries.h"
#include "quillet/store/todo_store.h"

namespace {

using Clock = std::chrono::steady_clock;

// The run state of the running reminder, through its application object.
ReminderState& Reminder() { return dynamic_cast<ReminderApp&>(*Application).State(); }

HWND MainWindowHandle() {
  for (const WindowInfo& w : WindowTree())
    if (w.depth == 0 && w.text == texts::kMainWindowTitle) return w.hwnd;
  return 0;
}

ProgramStartOptions ReminderOptions() {
  ProgramStartOptions options;
  options.moduleName = "quillet";
  options.keepCurrentDisplay = true;
  options.showCommand = SW_SHOWNORMAL;
  return options;
}

// A fresh headless display on the benchmarks' date.
void FreshDisplay() {
  ResetToHeadless();
  SetVirtualClock(kBenchDate, kBenchTime);
}

// Runs the reminder on the items of the current folder (`items` of them);
// at its first idle moment `work` runs with the main window, then the
// program is asked to exit. Later idle moments go to
// `answer` (dialogs the work opened wait for it), which returns whether it
// did anything.
void RunInsideReminder(benchmark::State& state, int items, const std::function<void(HWND)>& work,
                       const std::function<bool()>& answer = [] { return false; }) {
  FreshDisplay();
  bool worked = false;
  Headless()->SetIdleHook([&] {
    if (worked) return answer();
    worked = true;
    const HWND main = MainWindowHandle();
    if (!main || Reminder().Store.ItemCount() != items) {
      state.SkipWithError(main ? "the reminder did not load every item" : "the reminder showed no main window");
      if (main) PostMessage(main, WM_COMMAND, ids::kExit, 0);
      else PostQuitMessage(1);
      return true;
    }
    work(main);
    PostMessage(main, WM_COMMAND, ids::kExit, 0);
    return true;
  });
  if (RunProgram(&QuilletMain, ReminderOptions()) != 0) state.SkipWithError("the reminder ended with an error");
  Headless()->SetIdleHook(nullptr);
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
  BenchDataFolder folder(1000);
  for (auto _ : state) {
    FreshDisplay();
    Clock::time_point firstFrame{};
    Headless()->SetIdleHook([&] {
      if (firstFrame != Clock::time_point{}) return false;
      firstFrame = Clock::now();
      state.counters["items"] = Reminder().Store.ItemCount();
      PostMessage(MainWindowHandle(), WM_COMMAND, ids::kExit, 0);
      return true;
    });
    const Clock::time_point start = Clock::now();
    const int code = RunProgram(&QuilletMain, ReminderOptions());
    Headless()->SetIdleHook(nullptr);
    if (code != 0 || firstFrame == Clock::time_point{}) {
      state.SkipWithError("the reminder did not reach its first frame");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(firstFrame - start).count());
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NavigationCommand(benchmark::State& state) {
  BenchDataFolder folder(1000);
  RunInsideReminder(state, 1000, [&](HWND main) {
    bool forward = true;
    for (auto _ : state) {
      SendMessage(main, WM_COMMAND, forward ? ids::kNextDay : ids::kPreviousDay, 0);
      forward = !forward;
    }
  });
}
BENCHMARK(BM_NavigationCommand)->Unit(benchmark::kMicrosecond);

void BM_AddThroughSaveStore(benchmark::State& state) {
  BenchDataFolder folder(999);
  constexpr const char* kText = "Benchmark entry";
  HWND answered = 0;
  // The add dialog waits: type the text (the date field holds the selected
  // date already) and confirm with Enter, once per dialog.
  const auto answer = [&] {
    const HWND dialog = GetActiveWindow();
    if (!dialog || dialog == answered || dialog == MainWindowHandle()) return false;
    answered = dialog;
    TypeText(kText);
    PressKey(VK_RETURN);
    return true;
  };
  RunInsideReminder(
      state, 999,
      [&](HWND main) {
        const TodoItem added(std::string("93/12/24 ") + kText);
        for (auto _ : state) {
          SendMessage(main, WM_COMMAND, ids::kAdd, 0);
          state.PauseTiming();
          if (Reminder().Store.ItemCount() != 1000) {
            state.SkipWithError("the add did not store the item");
            break;
          }
          // Back to 999 items, with the window consistent with the store.
          ReminderState& reminder = Reminder();
          reminder.Store.RemoveItem(added);
          UpdateDayCounts(reminder.Counts, reminder.Store, reminder.Calendar);
          FillDueList(reminder);
          Refresh(reminder);
          state.ResumeTiming();
        }
      },
      answer);
}
BENCHMARK(BM_AddThroughSaveStore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
