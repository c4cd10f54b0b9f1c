#include "quillet/window/data_file_watch.h"

#include <string>

#include "quillet/store/data_file.h"
#include "quillet/window/item_lists.h"
#include "quillet/window/item_selection.h"
#include "quillet/window/refresh.h"
#include "quillet/window/reminder_state.h"
#include "quillet/window/reminder_texts.h"

namespace {

// The message box after the full name of todo.db.
void ReportDataFile(HWND owner, const char* text, const char* caption) {
  std::string folder;
  std::string message = DosGetCurrentDirectory(folder) == DOS_OK ? folder : std::string(".");
  message.append("/").append(kDataFileName).append(text);
  MessageBox(owner, message.c_str(), caption, MB_OK | MB_ICONHAND);
}

// Reads the changed file; the selection follows its item by its text.
void ReloadAndShow(ReminderState& state) {
  const std::optional<std::string> selected = SelectedItemText(state.Selection, state.Store);
  ReloadIfChanged(state.Store, state.DataFile);
  SelectItemAgain(state.Selection, state.Store, selected);
  UpdateDayCounts(state.Counts, state.Store, state.Calendar);
  FillDueList(state);
  Refresh(state);
  HighlightSelectedPosition(state);
}

}  // namespace

void WatchDataFile(ReminderState& state, HWND owner) {
  // A dialog or message box open (the window disabled under it): the store
  // stays as the dialog showed it; the save merges.
  if (!IsWindowEnabled(owner)) return;
  if (DataFileChanged(state.DataFile)) ReloadAndShow(state);
  if (state.DataFile.foreign) ReportForeignDataFile(state, owner);
  if (state.DataFile.kept != KeptFile::No) ReportKeptDataFile(state, owner);
}

void ReportForeignDataFile(ReminderState& state, HWND owner) {
  if (state.ForeignFileReported) return;
  state.ForeignFileReported = true;
  ReportDataFile(owner, texts::kForeignFileText, texts::kForeignFileCaption);
}

void ReportKeptDataFile(ReminderState& state, HWND owner) {
  if (state.KeptFileReported) return;
  state.KeptFileReported = true;
  const bool joined = state.DataFile.kept == KeptFile::JoinedLines;
  ReportDataFile(owner, joined ? texts::kJoinedLinesText : texts::kUtf8TextText, texts::kKeptFileCaption);
}
