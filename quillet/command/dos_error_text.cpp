/*
 * Puts words to a DOS error number by searching a constant table from the top, and keeps the
 * number beside the words so that the exact error is not lost.
 */
#include "quillet/command/dos_error_text.h"

#include "platform/kernel/dos_error.h"

namespace {

struct ErrorWords {
  int number;
  // Points at a string literal, so an entry owns nothing and the table can be a compile-time
  // constant.
  const char* words;
};

// The Linux causes behind each number are those of the kernel's translation.
constexpr ErrorWords kErrorWords[] = {
    {DOS_FILE_NOT_FOUND, "no such file"},
    {DOS_PATH_NOT_FOUND, "path not found (a link loop, a file where a folder should be, or a name too long)"},
    {DOS_TOO_MANY_OPEN_FILES, "too many open files"},
    {DOS_ACCESS_DENIED, "access denied (no permission, a read-only file system, or not a plain file)"},
    {DOS_INVALID_HANDLE, "invalid file handle"},
    {DOS_NOT_ENOUGH_MEMORY, "not enough memory"},
    {DOS_INVALID_ACCESS, "invalid access"},
    {DOS_INVALID_DRIVE, "no such device"},
    {DOS_NOT_SAME_DEVICE, "not the same device"},
    {DOS_SHARING_VIOLATION, "the file is in use by a running program"},
    {DOS_LOCK_VIOLATION, "another save into the folder did not finish in time"},
    {DOS_FILE_EXISTS, "the file exists"},
    {DOS_DISK_READ_ERROR, "read error (an I/O error of the disk)"},
    {DOS_DISK_WRITE_ERROR, "write error (the disk full, or an I/O error)"},
};

}  // namespace

std::string DosErrorText(int errorNumber) {
  // Built first because both results use it: a number without a row, say 9999, gives just "DOS
  // error 9999".
  const std::string number = "DOS error " + std::to_string(errorNumber);
  // The first match wins, so a second row for the same number would never be shown.
  for (const ErrorWords& entry : kErrorWords)
    if (entry.number == errorNumber) return std::string(entry.words) + " (" + number + ")";
  return number;
}
