#include "platform/kernel/dos_path.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/kernel/dos_error.h"

namespace {

// The Linux directory of a drive letter, or empty.
std::string DriveRoot(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const std::string setting = std::string("PLATFORM_DRIVE_") + upper;
  if (const char* root = std::getenv(setting.c_str()); root && *root) return root;
  if (upper == 'C') {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
  }
  return {};
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The platform keeps no current drive of its own; it is always C:.
constexpr char kCurrentDrive = 'C';

}  // namespace

WORD DosPathToLinux(std::string_view dosPath, std::string& linuxPath) {
  linuxPath.clear();
  // DOS ends a name at its first NUL; what follows it is not part of the
  // path and must not take part in mapping it.
  dosPath = dosPath.substr(0, dosPath.find('\0'));
  const bool hasDrive = dosPath.size() >= 2 && dosPath[1] == ':' &&
                        std::isalpha(static_cast<unsigned char>(dosPath[0]));
  const bool fromCurrentFolder = !hasDrive && (dosPath.empty() || !IsSeparator(dosPath[0]));
  if (fromCurrentFolder) {
    for (char c : dosPath) linuxPath += c == '\\' ? '/' : c;
    return DOS_OK;
  }

  // A path that starts with a backslash but names no drive is on the
  // current drive, from its root.
  std::string root = DriveRoot(hasDrive ? dosPath[0] : kCurrentDrive);
  if (root.empty()) return DOS_INVALID_DRIVE;
  while (root.size() > 1 && root.back() == '/') root.pop_back();

  // The rest is taken from the drive's root, whether or not it begins with
  // a backslash: no current folder is kept per drive.
  std::vector<std::string_view> parts;
  std::string_view rest = hasDrive ? dosPath.substr(2) : dosPath;
  while (!rest.empty()) {
    std::size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::string_view part = rest.substr(0, end);
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }

  linuxPath = root;
  for (std::string_view part : parts) {
    if (linuxPath.empty() || linuxPath.back() != '/') linuxPath += '/';
    linuxPath += part;
  }
  return DOS_OK;
}
