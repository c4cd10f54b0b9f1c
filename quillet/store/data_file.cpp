#include "quillet/store/data_file.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/ansi_to_oem.h"
#include "platform/kernel/code_page.h"
#include "platform/kernel/dos_file.h"
#include "platform/kernel/runtime_error.h"
#include "platform/kernel/scoped_dos_file.h"
#include "quillet/store/file_encoding.h"
#include "quillet/store/reminder_file_check.h"
#include "quillet/store/text_lines.h"
#include "quillet/store/todo_store.h"

namespace {

// A store read from a Windows-1252 file, as the UTF-8 of the platform's
// code page: each item's first 50 bytes (its 50 characters in that set),
// each byte as its character. Repeats stay dropped; the order is UTF-8's.
void ConvertFromPeriodText(TodoStore& store) {
  std::vector<std::unique_ptr<TodoItem>> converted;
  converted.reserve(static_cast<std::size_t>(store.ItemCount()));
  for (int index = 0; index < store.ItemCount(); ++index) {
    const std::string_view text = store.ItemAt(index).Text();
    converted.push_back(std::make_unique<TodoItem>(AnsiToOem(text.substr(0, std::min(text.size(), kTodoItemRoom)), CodePage::Windows1252)));
  }
  store.ResetStore();
  for (std::unique_ptr<TodoItem>& item : converted) store.InsertItem(std::move(item));
}

// Reads `name` into the store by the text rules and tells whether it is
// another program's file. A file that cannot be opened reads as empty;
// `openError` says why it could not. Under the UTF-8 code page the text is
// taken as UTF-8 or as Windows-1252 by the rule of file_encoding.h.
bool ReadDataFile(const std::string& name, TodoStore& store, WORD& openError, KeptFile& kept) {
  store.ResetStore();
  kept = KeptFile::No;
  // Only read from, so closing it (when the scope ends) cannot lose data.
  ScopedDosFile file;
  openError = DosOpenRead(name, file.handle);
  if (openError != DOS_OK) return false;

  int linesRead = 0;
  ReminderFileCheck check;
  Utf8Check utf8;
  TextLineSplitter lines(kTodoItemBytes);
  bool joinedLinesCut = false;
  const auto onLine = [&](std::string_view line) {
    check.FeedLine(line);
    auto item = std::make_unique<TodoItem>(line);
    const bool cut = lines.LineWasCut() || item->Text().size() < line.size();
    if (cut && line.find('\n') != std::string_view::npos) joinedLinesCut = true;
    store.InsertItem(std::move(item));
    return ++linesRead < kStoreCapacity;
  };

  std::array<char, 8192> block;
  for (;;) {
    std::size_t got = 0;
    const WORD error = DosRead(file.handle, block.data(), block.size(), got);
    if (error != DOS_OK) {
      file.Close();
      RunTimeError(error);
    }
    if (got == 0) {
      lines.Finish(onLine);
      break;
    }
    const std::string_view bytes(block.data(), got);
    check.FeedBytes(bytes);
    const bool more = lines.Feed(bytes, onLine);
    utf8.Feed(bytes.substr(0, lines.Consumed()));
    if (!more) break;
  }
  // Another program's data is never shown as items (nor saved back).
  if (check.Foreign()) {
    store.ResetStore();
    return true;
  }
  if (PlatformCodePage() == CodePage::Utf8 && !utf8.Valid()) ConvertFromPeriodText(store);
  // Files the reminder can show but not write back without losing text.
  if (joinedLinesCut) kept = KeptFile::JoinedLines;
  else if (PlatformCodePage() == CodePage::Windows1252 && utf8.Valid() && utf8.SawNonAscii())
    kept = KeptFile::Utf8Text;
  return false;
}

// The stamp is taken before the reading: a change made meanwhile then shows
// as a change at the next look. A look that fails (a link loop, a file where
// a folder should be, an I/O error) leaves the stamp of no file, so that the
// file shows as changed once it can be looked at again; what it holds is
// unknown, and it reads as a file that cannot be opened: no items.
void ReadDataFileAgain(const std::string& name, TodoStore& store, DataFileState& state, WORD& lookError,
                       WORD& openError) {
  lookError = DosGetFileStamp(name, state.stamp);
  if (lookError != DOS_OK) {
    store.ResetStore();
    state.foreign = false;
    state.kept = KeptFile::No;
    openError = lookError;
  } else {
    state.foreign = ReadDataFile(name, store, openError, state.kept);
  }
  // One removed between the look and the opening is no file.
  state.readError = openError == DOS_FILE_NOT_FOUND ? WORD{DOS_OK} : openError;
}

void ReadDataFileAgain(const std::string& name, TodoStore& store, DataFileState& state) {
  WORD lookError = DOS_OK, openError = DOS_OK;
  ReadDataFileAgain(name, store, state, lookError, openError);
}

}  // namespace

void LoadStore(TodoStore& store, DataFileState& state) { ReadDataFileAgain(kDataFileName, store, state); }

void LoadStore(TodoStore& store) {
  DataFileState state;
  LoadStore(store, state);
}

bool ReadsAsReminderFile(const std::string& name) {
  ScopedDosFile file;
  if (DosOpenRead(name, file.handle) != DOS_OK) return false;
  file.Close();
  TodoStore store;
  WORD openError = DOS_OK;
  KeptFile kept = KeptFile::No;
  return !ReadDataFile(name, store, openError, kept);
}

bool DataFileChanged(const DataFileState& state) {
  DosFileStamp now;
  // A look that fails shows no change; the next look tries again.
  if (DosGetFileStamp(kDataFileName, now) != DOS_OK) return false;
  return now != state.stamp;
}

bool ReloadIfChanged(TodoStore& store, DataFileState& state) {
  if (!DataFileChanged(state)) return false;
  LoadStore(store, state);
  return true;
}

namespace {

std::string FileContent(const TodoStore& store) {
  std::string content;
  content.reserve(static_cast<std::size_t>(store.ItemCount()) * (kTodoItemRoom + 2));
  for (int index = 0; index < store.ItemCount(); ++index) {
    content += store.ItemAt(index).Text();
    content += "\r\n";
  }
  return content;
}

// Where a save puts its files: beside the file todo.db stands for (the
// file itself, or the target of a link), so that the link stays and the
// final rename stays within one folder.
struct SavePlace {
  std::string data = kDataFileName;
  std::string backup = kBackupFileName;
  std::string temporary = kSaveFileName;
  std::string newBackup = kNewBackupFileName;
  std::string folder = ".";
};

SavePlace FindSavePlace() {
  SavePlace place;
  const WORD error = DosResolveLinks(kDataFileName, place.data);
  if (error != DOS_OK) RunTimeError(error);
  const std::size_t slash = place.data.rfind('/');
  if (slash == std::string::npos) return place;
  const std::string prefix = place.data.substr(0, slash + 1);
  place.backup = prefix + kBackupFileName;
  place.temporary = prefix + kSaveFileName;
  place.newBackup = prefix + kNewBackupFileName;
  place.folder = slash == 0 ? "/" : place.data.substr(0, slash);
  return place;
}

// How long a save waits for another one into the same folder to finish.
constexpr std::chrono::seconds kSaveLockPatience(10);

// One save at a time per folder, across processes: the save holds a lock on
// the folder from before it looks at its temporary file until its rename
// has reached the disk. So a temporary file found there is never a running
// save's, and nobody else can swap the file it is about to rename.
void LockFolder(const SavePlace& place, ScopedDosFile& folder) {
  WORD error = DosOpenDirectory(place.folder, folder.handle);
  if (error == DOS_OK) error = DosLockExclusive(folder.handle, kSaveLockPatience);
  if (error != DOS_OK) {
    folder.Close();
    RunTimeError(error);
  }
}

// Gives up after removing what it made, so that the data file and its
// backup stay as they were.
[[noreturn]] void AbandonSave(const SavePlace& place, WORD error) {
  DosDelete(place.temporary);
  RunTimeError(error);
}

// Creates the temporary file with the owner and permissions of the present
// data file. It starts readable by its owner only, so that content of a
// private file is never open to others on the way.
void CreateSaveFile(const SavePlace& place, ScopedDosFile& file) {
  DosFileOwnership ownership;
  const bool keepOwnership = DosGetOwnership(place.data, ownership) == DOS_OK;
  WORD error = keepOwnership ? DosCreateNewPrivate(place.temporary, file.handle)
                             : DosCreateNew(place.temporary, file.handle);
  if (error == DOS_FILE_EXISTS) {
    // Left by a save that did not finish (the folder lock rules out a
    // running one); it holds nothing that is needed.
    DosDelete(place.temporary);
    error = keepOwnership ? DosCreateNewPrivate(place.temporary, file.handle)
                          : DosCreateNew(place.temporary, file.handle);
  }
  if (error != DOS_OK) RunTimeError(error);
  if (keepOwnership) {
    error = DosSetOwnership(file.handle, ownership);
    if (error != DOS_OK) {
      file.Close();
      AbandonSave(place, error);
    }
  }
}

// Writes the whole new content to the save file and flushes it to the disk.
void WriteSaveFile(const SavePlace& place, const std::string& content) {
  ScopedDosFile file;
  CreateSaveFile(place, file);
  WORD error = DosWrite(file.handle, content.data(), content.size());
  if (error == DOS_OK) error = DosCommit(file.handle);
  const WORD closeError = file.Close();
  if (error == DOS_OK) error = closeError;
  if (error != DOS_OK) AbandonSave(place, error);
}

// Makes the backup the present data file. A second name for the same file,
// made under a name of its own and renamed over the old backup, keeps both
// the data file and a backup in place the whole time; where the file system
// has no second names, the file is moved instead (the old backup is then
// replaced in one step too). Failures are ignored: the backup then keeps
// older content. Without a data file, the backup is left alone: it may be
// the only copy of the data.
void KeepBackup(const SavePlace& place) {
  WORD error = DosLink(place.data, place.newBackup);
  if (error == DOS_FILE_EXISTS) {
    // Left by a save that did not finish (the folder lock rules out a
    // running one).
    DosDelete(place.newBackup);
    error = DosLink(place.data, place.newBackup);
  }
  if (error == DOS_OK) {
    if (DosRename(place.newBackup, place.backup) != DOS_OK) DosDelete(place.newBackup);
    return;
  }
  if (error == DOS_FILE_NOT_FOUND || error == DOS_FILE_EXISTS) return;
  DosRename(place.data, place.backup);
}

}  // namespace

namespace {

// The steps of a save once the folder is locked: the new content written
// whole and flushed, the present file kept as the backup, the new one
// renamed into place, the folder flushed.
void ReplaceDataFile(const SavePlace& place, const TodoStore& store) {
  WriteSaveFile(place, FileContent(store));
  KeepBackup(place);
  const WORD error = DosRename(place.temporary, place.data);
  if (error != DOS_OK) AbandonSave(place, error);
  // The renames are only lasting once the directory has reached the disk.
  const WORD flushError = DosCommitDirectory(place.folder);
  if (flushError != DOS_OK) RunTimeError(flushError);
}

}  // namespace

void SaveStore(const TodoStore& store) {
  const SavePlace place = FindSavePlace();
  ScopedDosFile folderLock;
  LockFolder(place, folderLock);
  ReplaceDataFile(place, store);
  // Only read from, so its close cannot lose anything; it ends the lock.
  folderLock.Close();
}

SaveOutcome SaveChange(TodoStore& store, DataFileState& state, const StoreEdit& edit) {
  const SavePlace place = FindSavePlace();
  ScopedDosFile folderLock;
  LockFolder(place, folderLock);
  // Another writer (the command line, an editor, a sync tool) may have
  // changed the file since it was read: the change goes onto the file as it
  // is now, not onto the old copy. It is read whole every time (at most
  // 1000 short lines): a stamp can miss a rewrite in place of the same size
  // within one tick of the file system's clock. The lock keeps other saves
  // out until this one is done.
  WORD lookError = DOS_OK, openError = DOS_OK;
  ReadDataFileAgain(place.data, store, state, lookError, openError);
  // A file that cannot even be looked at holds what nobody knows: saving
  // the change alone could drop every item in it.
  if (lookError != DOS_OK) RunTimeError(lookError);
  // A plain file that is there but cannot be opened now (no handle left,
  // an I/O error): what it holds is unknown, and saving the change alone
  // would drop every item in it. The save stops as a failed read does.
  // One removed meanwhile is no file; a folder, pipe or device is no data
  // file either: those read as empty, as at the start.
  const bool removedMeanwhile = openError == DOS_FILE_NOT_FOUND || openError == DOS_PATH_NOT_FOUND;
  if (openError != DOS_OK && !removedMeanwhile && state.stamp.regular) RunTimeError(openError);
  if (state.foreign) return SaveOutcome::ForeignFile;
  if (state.kept != KeptFile::No) return SaveOutcome::KeptAsItIs;
  if (!edit(store)) return SaveOutcome::Refused;
  ReplaceDataFile(place, store);
  // The save is done; a look that fails now leaves the stamp of no file, so
  // the next look reads the file again.
  DosGetFileStamp(place.data, state.stamp);
  // Only read from, so its close cannot lose anything; it ends the lock.
  folderLock.Close();
  return SaveOutcome::Saved;
}
