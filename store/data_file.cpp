#include "store/data_file.h"

#include <array>
#include <memory>
#include <string>

#include "platform/kernel/dos_file.h"
#include "platform/kernel/runtime_error.h"
#include "store/text_lines.h"
#include "store/todo_store.h"

void LoadStore() {
  ResetStore();
  DosHandle file = kNoDosHandle;
  if (DosOpenRead(kDataFileName, file) != DOS_OK) return;

  int linesRead = 0;
  TextLineSplitter lines(kTodoItemRoom);
  const auto onLine = [&](std::string_view line) {
    InsertItem(std::make_unique<TodoItem>(line));
    return ++linesRead < kStoreCapacity;
  };

  std::array<char, 8192> block;
  for (;;) {
    std::size_t got = 0;
    const WORD error = DosRead(file, block.data(), block.size(), got);
    if (error != DOS_OK) {
      DosClose(file);
      RunTimeError(error);
    }
    if (got == 0) {
      lines.Finish(onLine);
      break;
    }
    if (!lines.Feed(std::string_view(block.data(), got), onLine)) break;
  }
  // Nothing was written through this handle, so its close cannot lose data.
  DosClose(file);
}

namespace {

std::string FileContent() {
  std::string content;
  content.reserve(static_cast<std::size_t>(ItemCount()) * (kTodoItemRoom + 2));
  for (int index = 0; index < ItemCount(); ++index) {
    content += ItemAt(index).Text();
    content += "\r\n";
  }
  return content;
}

// Gives up after removing what it made, so that todo.db and todo.bk stay as
// they were.
[[noreturn]] void AbandonSave(WORD error) {
  DosDelete(kSaveFileName);
  RunTimeError(error);
}

// Writes the whole new content to the save file and flushes it to the disk.
void WriteSaveFile(const std::string& content) {
  DosHandle file = kNoDosHandle;
  WORD error = DosCreateNew(kSaveFileName, file);
  if (error == DOS_FILE_EXISTS) {
    // Left by a save that did not finish; it holds nothing that is needed.
    DosDelete(kSaveFileName);
    error = DosCreateNew(kSaveFileName, file);
  }
  if (error != DOS_OK) RunTimeError(error);

  error = DosWrite(file, content.data(), content.size());
  if (error == DOS_OK) error = DosCommit(file);
  const WORD closeError = DosClose(file);
  if (error == DOS_OK) error = closeError;
  if (error != DOS_OK) AbandonSave(error);
}

// Makes todo.bk the present todo.db. A second name for the same file keeps
// todo.db in place the whole time; where the file system has no second
// names, the file is moved instead. Failures are ignored: todo.bk then keeps
// older content. Without a todo.db, todo.bk is left alone: it may be the only
// copy of the data.
void KeepBackup() {
  WORD error = DosLink(kDataFileName, kBackupFileName);
  if (error == DOS_FILE_EXISTS) {
    DosDelete(kBackupFileName);
    error = DosLink(kDataFileName, kBackupFileName);
  }
  if (error == DOS_OK || error == DOS_FILE_NOT_FOUND || error == DOS_FILE_EXISTS) return;
  DosRename(kDataFileName, kBackupFileName);
}

}  // namespace

void SaveStore() {
  WriteSaveFile(FileContent());
  KeepBackup();
  const WORD error = DosRename(kSaveFileName, kDataFileName);
  if (error != DOS_OK) AbandonSave(error);
  // The renames are only lasting once the directory has reached the disk.
  const WORD flushError = DosCommitDirectory(".");
  if (flushError != DOS_OK) RunTimeError(flushError);
}
