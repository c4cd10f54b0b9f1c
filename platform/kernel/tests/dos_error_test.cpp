/*
 * Checks the translation of Linux errno values into DOS error numbers, once for reading and once
 * for writing. Of the errors listed, only EIO and ENOTCONN depend on the direction, giving 100 for
 * reading and 101 for writing; a full disk gives 101 both ways.
 */
#include "platform/kernel/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct TranslationCase {
  int errnoValue;
  WORD reading;
  WORD writing;
};

TEST(DosError, TranslatesLinuxErrors) {
  const TranslationCase cases[] = {
      {ENOENT, 2, 2},    {ENOTDIR, 3, 3},   {ENAMETOOLONG, 3, 3}, {ELOOP, 3, 3},
      {EMFILE, 4, 4},    {ENFILE, 4, 4},    {EACCES, 5, 5},       {EPERM, 5, 5},
      {EROFS, 5, 5},     {EISDIR, 5, 5},    {EBUSY, 5, 5},        {EBADF, 6, 6},
      {ETXTBSY, 32, 32},
      {ENOMEM, 8, 8},    {EINVAL, 12, 12},  {ENODEV, 15, 15},     {EXDEV, 17, 17},
      {EEXIST, 80, 80},  {ENOSPC, 101, 101}, {EDQUOT, 101, 101},  {EFBIG, 101, 101},
      {EIO, 100, 101},   {ENOTCONN, 100, 101},
  };
  for (const TranslationCase& c : cases) {
    EXPECT_EQ(DosErrorFromErrno(c.errnoValue, DosIoDirection::Reading), c.reading) << c.errnoValue;
    EXPECT_EQ(DosErrorFromErrno(c.errnoValue, DosIoDirection::Writing), c.writing) << c.errnoValue;
  }
}

}  // namespace
