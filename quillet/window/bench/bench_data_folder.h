// BenchDataFolder: a temp folder with a todo.db of `count` items that
// becomes the current folder for as long as the object lives (the reminder
// reads and writes its data files in the current folder). The items are
// spread over the half year around the benchmarks' date, 24 December 1993,
// a few a day, so both month panes, the due list and the day list all have
// work to do.
#pragma once

#include "platform/kernel/clock.h"
#include "platform/testing/scratch_folder.h"

// The date and time the benchmarks' virtual clock shows.
inline constexpr DosDate kBenchDate{1993, 12, 24, 5};
inline constexpr DosTime kBenchTime{9, 30, 0, 0};

class BenchDataFolder {
 public:
  explicit BenchDataFolder(int count);
  BenchDataFolder(const BenchDataFolder&) = delete;
  BenchDataFolder& operator=(const BenchDataFolder&) = delete;

 private:
  ScratchFolder folder_;
};
