/*
 * Finds the DOS error for an errno value by searching a table from the top; the direction of the
 * transfer counts only for values the table does not list.
 */
#include "platform/kernel/dos_error.h"

#include <cerrno>
#include <iterator>

namespace {

struct ErrnoTranslation {
  int errnoValue;
  WORD dosError;
};

// On Linux EWOULDBLOCK and EAGAIN are one number, so either name yields DOS_LOCK_VIOLATION.
constexpr ErrnoTranslation kTranslations[] = {
    {ENOENT, DOS_FILE_NOT_FOUND},      {ENOTDIR, DOS_PATH_NOT_FOUND},
    {ENAMETOOLONG, DOS_PATH_NOT_FOUND}, {ELOOP, DOS_PATH_NOT_FOUND},
    {EMFILE, DOS_TOO_MANY_OPEN_FILES}, {ENFILE, DOS_TOO_MANY_OPEN_FILES},
    {EACCES, DOS_ACCESS_DENIED},       {EPERM, DOS_ACCESS_DENIED},
    {EROFS, DOS_ACCESS_DENIED},        {EISDIR, DOS_ACCESS_DENIED},
    {ETXTBSY, DOS_SHARING_VIOLATION},      {EBUSY, DOS_ACCESS_DENIED},
    {ENOTEMPTY, DOS_ACCESS_DENIED},    {EBADF, DOS_INVALID_HANDLE},
    {ENOMEM, DOS_NOT_ENOUGH_MEMORY},   {EINVAL, DOS_INVALID_ACCESS},
    {ENODEV, DOS_INVALID_DRIVE},       {ENXIO, DOS_INVALID_DRIVE},
    {EXDEV, DOS_NOT_SAME_DEVICE},      {EEXIST, DOS_FILE_EXISTS},
    {ENOSPC, DOS_DISK_WRITE_ERROR},    {EDQUOT, DOS_DISK_WRITE_ERROR},
    {EFBIG, DOS_DISK_WRITE_ERROR},     {EWOULDBLOCK, DOS_LOCK_VIOLATION},
};

}  // namespace

// Expects the positive errno of a call that failed. Zero is not treated as success: it matches no
// entry and would come back as a disk error.
WORD DosErrorFromErrno(int errnoValue, DosIoDirection direction) {
  for (const ErrnoTranslation& t : kTranslations) {
    if (t.errnoValue == errnoValue) return t.dosError;
  }
  return direction == DosIoDirection::Reading ? DOS_DISK_READ_ERROR : DOS_DISK_WRITE_ERROR;
}
