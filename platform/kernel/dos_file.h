// The DOS file services of the run-time: files opened by bare name in the
// current directory (or by a path), read, written, flushed, closed, deleted
// and renamed; directories made and flushed. Every service gives DOS_OK or a
// DOS error number (see dos_error.h for how Linux errors translate).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/kernel/dos_error.h"
#include "platform/kernel/types.h"

using DosHandle = long;
constexpr DosHandle kNoDosHandle = -1;

// Opens an existing file for reading. A directory gives DOS_ACCESS_DENIED.
WORD DosOpenRead(const std::string& name, DosHandle& handle);

// Creates a file for writing; an existing file of that name is emptied.
WORD DosCreate(const std::string& name, DosHandle& handle);

// Creates a file for writing that must not exist yet (DOS_FILE_EXISTS).
WORD DosCreateNew(const std::string& name, DosHandle& handle);

// As DosCreateNew, but only the owner may read or write the new file.
WORD DosCreateNewPrivate(const std::string& name, DosHandle& handle);

// Opens an existing file for writing, leaving its content as it is. Only a
// regular file at the name itself is opened, without waiting: a symbolic
// link there (never followed), a pipe, a device or a directory gives
// DOS_ACCESS_DENIED, so that a program can see whether a name may be
// replaced before it replaces it.
WORD DosOpenWriteExisting(const std::string& name, DosHandle& handle);

// Creates a new file for writing under a fresh name in the folder of
// `beside`, with the same extension (as DOS function 5Ah makes a unique
// name), and gives the name in `temporary`. It is made only where no name
// is, so nothing (not a planted link) is ever written through. Not a DOS
// service in this form: a file written under it and renamed over `beside`
// replaces that name in one step.
WORD DosCreateTemporary(const std::string& beside, std::string& temporary, DosHandle& handle);

// Deletes the files that DosCreateTemporary made beside `beside` for a
// process that has ended (one killed while it wrote them); those of a
// running process are its work in progress and stay. Not a DOS service.
void DosDeleteStaleTemporaries(const std::string& beside);

// Why the last DOS file service of this thread that failed did so, in
// words ("No space left on device"), as DOS function 59h gives the
// extended error; empty when none has failed.
std::string DosLastErrorCause();

// Opens a directory, to lock it or to flush its entries.
WORD DosOpenDirectory(const std::string& name, DosHandle& handle);

// Takes an exclusive lock on an open file or directory, waiting while
// another open file holds it, but no longer than `patience`
// (DOS_LOCK_VIOLATION then). Closing the handle releases the lock; so does
// the end of the process.
WORD DosLockExclusive(DosHandle handle, std::chrono::milliseconds patience);

// Reads up to `count` bytes; `done` is 0 at the end of the file.
WORD DosRead(DosHandle handle, void* buffer, std::size_t count, std::size_t& done);

// Writes all `count` bytes, or fails (a full disk gives DOS_DISK_WRITE_ERROR).
WORD DosWrite(DosHandle handle, const void* buffer, std::size_t count);

// Flushes the file's data to the disk.
WORD DosCommit(DosHandle handle);

WORD DosClose(DosHandle handle);

WORD DosDelete(const std::string& name);

// Renames a file. Unlike DOS, an existing file of the new name is replaced,
// in one step, so that the name never stands empty.
WORD DosRename(const std::string& from, const std::string& to);

// Gives an existing file a second name (DOS_FILE_EXISTS if it is taken).
// Not a DOS service: it lets a program keep a backup of a file without a
// moment in which the file's own name is missing.
WORD DosLink(const std::string& existing, const std::string& newName);

WORD DosMakeDirectory(const std::string& name);

// The file a name finally stands for once every symbolic link on the way is
// followed (a relative link is taken from the link's folder); the name itself
// when it is no link. The last target need not exist. Not a DOS service.
WORD DosResolveLinks(const std::string& name, std::string& resolved);

// Who owns a file and who may use it, so that a new copy can be given the
// same (following links). Not a DOS service.
struct DosFileOwnership {
  unsigned mode = 0;  // permission bits
  unsigned owner = 0;
  unsigned group = 0;
};
WORD DosGetOwnership(const std::string& name, DosFileOwnership& ownership);

// Whether two names stand for one existing file (through links and folder
// names alike); false when either does not exist. Not a DOS service: a
// copy onto itself would empty the file it reads.
bool DosSameFile(const std::string& first, const std::string& second);

// What tells one version of a file from another without reading it: which
// file the name stands for (following links), its size and the times of its
// last changes. Two stamps differ when the file was replaced, rewritten or
// removed in between. Not a DOS service: it lets a program see that another
// one changed a file it read.
struct DosFileStamp {
  bool exists = false;
  bool regular = false;  // a plain file, not a folder, pipe or device
  unsigned long long device = 0;
  unsigned long long file = 0;
  unsigned long long size = 0;
  long long modifiedNs = 0;
  long long changedNs = 0;
  bool operator==(const DosFileStamp&) const = default;
};
// A name that does not exist gives DOS_OK and a stamp with `exists` false.
WORD DosGetFileStamp(const std::string& name, DosFileStamp& stamp);

// The current folder as a full Linux path (DOS function 47h gives it
// without its drive).
WORD DosGetCurrentDirectory(std::string& path);

// Gives an open file the permission bits of `ownership`, and its owner and
// group as far as the process may (a process can rarely give a file away;
// what it cannot change stays as it is and is no failure).
WORD DosSetOwnership(DosHandle handle, const DosFileOwnership& ownership);

// Flushes a directory's entries (new, renamed and deleted names) to the disk.
// A file system that cannot flush directories counts as done.
WORD DosCommitDirectory(const std::string& name);
