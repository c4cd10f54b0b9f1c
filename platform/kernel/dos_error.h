// DOS error numbers, as the run-time of a DOS program reports them, and the
// translation of a Linux errno value into one of them.
//
// Table of the translation (errno -> DOS error):
//   ENOENT                                  2  file not found
//   ENOTDIR, ENAMETOOLONG, ELOOP            3  path not found
//   EMFILE, ENFILE                          4  too many open files
//   EACCES, EPERM, EROFS, EISDIR,
//   EBUSY, ENOTEMPTY                        5  access denied
//   EBADF                                   6  invalid file handle
//   ENOMEM                                  8  not enough memory
//   EINVAL                                 12  invalid file access code
//   ENODEV, ENXIO                          15  invalid drive
//   EXDEV                                  17  not the same device
//   ETXTBSY                                32  sharing violation (a running
//                                              program's file)
//   EWOULDBLOCK                            33  lock violation
//   EEXIST                                 80  file exists
//   ENOSPC, EDQUOT, EFBIG                 101  disk write error (disk full)
//   EIO and any other value               100  disk read error, when reading
//                                         101  disk write error, otherwise
#pragma once

#include "platform/kernel/types.h"

enum DosError : WORD {
  DOS_OK = 0,
  DOS_FILE_NOT_FOUND = 2,
  DOS_PATH_NOT_FOUND = 3,
  DOS_TOO_MANY_OPEN_FILES = 4,
  DOS_ACCESS_DENIED = 5,
  DOS_INVALID_HANDLE = 6,
  DOS_NOT_ENOUGH_MEMORY = 8,
  DOS_INVALID_ACCESS = 12,
  DOS_INVALID_DRIVE = 15,
  DOS_NOT_SAME_DEVICE = 17,
  DOS_SHARING_VIOLATION = 32,
  DOS_LOCK_VIOLATION = 33,
  DOS_FILE_EXISTS = 80,
  DOS_DISK_READ_ERROR = 100,
  DOS_DISK_WRITE_ERROR = 101,
};

// Whether the failed call moved data towards the program (a read) or not;
// it decides the number for an I/O error that has no closer meaning.
enum class DosIoDirection { Reading, Writing };

WORD DosErrorFromErrno(int errnoValue, DosIoDirection direction);
