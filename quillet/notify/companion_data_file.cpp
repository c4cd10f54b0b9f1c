#include "quillet/notify/companion_data_file.h"

#include <cstdio>

#include "platform/kernel/runtime_error.h"

namespace {

struct DataFileReadError {
  int errorNumber;
};

// The run-time error report of the store, turned into an exception for the
// time of one read: the store's reading unwinds (its file closed) to here.
void ThrowReadError(int errorNumber) { throw DataFileReadError{errorNumber}; }

class ReadErrorsThrown {
 public:
  ReadErrorsThrown() : previous_(SetRunTimeErrorReporter(&ThrowReadError)) {}
  ~ReadErrorsThrown() { SetRunTimeErrorReporter(previous_); }
  ReadErrorsThrown(const ReadErrorsThrown&) = delete;
  ReadErrorsThrown& operator=(const ReadErrorsThrown&) = delete;

 private:
  RunTimeErrorReporter previous_;
};

}  // namespace

DataFileRead ReadCompanionDataFile(TodoStore& store, DataFileState& state, bool first) {
  const bool wasForeign = state.foreign;
  try {
    const ReadErrorsThrown thrown;
    if (first) {
      LoadStore(store, state);
    } else if (!ReloadIfChanged(store, state)) {
      return DataFileRead::Unchanged;
    }
  } catch (const DataFileReadError& error) {
    std::fprintf(stderr, "quillet-notify: cannot read todo.db (DOS error %d); trying again when it changes\n",
                 error.errorNumber);
    return DataFileRead::Failed;
  }
  // A todo.db that could not be looked at or opened reads as no items.
  if (state.readError != DOS_OK) {
    std::fprintf(stderr, "quillet-notify: cannot read todo.db (DOS error %d); trying again when it changes\n",
                 state.readError);
    return DataFileRead::Failed;
  }
  if (state.foreign && (first || !wasForeign))
    std::fprintf(stderr, "quillet-notify: todo.db is not a reminder file (another program's data); "
                         "nothing in it is announced\n");
  return DataFileRead::Read;
}
