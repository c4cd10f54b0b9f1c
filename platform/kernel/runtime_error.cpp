/*
 * Passes a fatal error number to a replaceable reporter, then ends the process.
 */
#include "platform/kernel/runtime_error.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

void ReportToStderr(int errorNumber) {
  std::fprintf(stderr, "Run-time error %d\n", errorNumber);
}

std::atomic<RunTimeErrorReporter> currentReporter{&ReportToStderr};

}  // namespace

RunTimeErrorReporter SetRunTimeErrorReporter(RunTimeErrorReporter reporter) {
  // Null becomes the stderr reporter here, so RunTimeError can call the stored pointer unchecked.
  return currentReporter.exchange(reporter ? reporter : &ReportToStderr);
}

void RunTimeError(int errorNumber) {
  currentReporter.load()(errorNumber);
  std::fflush(nullptr);
  std::exit(errorNumber);
}
