#include "platform/session/peer_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace session {

bool WritePeerRecord(int lockFd, const PeerSlot& slot) {
  return lockFd >= 0 && pwrite(lockFd, &slot, sizeof slot, 0) == static_cast<ssize_t>(sizeof slot);
}

bool ReadPeerRecord(const std::string& path, pid_t pid, PeerSlot* slot) {
  // Non-blocking and checked: whatever was planted under the name (a FIFO,
  // a link) is not read.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  PeerSlot read{};
  const bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                  pread(fd, &read, sizeof read, 0) == static_cast<ssize_t>(sizeof read) && read.pid == pid;
  close(fd);
  if (!ok) return false;
  read.module[kModuleNameSize - 1] = '\0';
  *slot = read;
  return true;
}

}  // namespace session
