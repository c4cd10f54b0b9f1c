// DosPathToLinux on any bytes: a path with a drive, or from the root of
// the current drive, never leaves that drive's folder, and no NUL survives.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_path.h"

namespace {

constexpr std::string_view kRoot = "/fuzz/drive-c";

bool StaysOnTheDrive(std::string_view path) {
  if (path.substr(0, kRoot.size()) != kRoot) return false;
  std::string_view rest = path.substr(kRoot.size());
  if (!rest.empty() && rest.front() != '/') return false;
  // No component may climb: "/../", a trailing "/..", or empty parts.
  while (!rest.empty()) {
    rest.remove_prefix(1);
    const std::size_t end = rest.find('/');
    const std::string_view part = rest.substr(0, end);
    if (part.empty() || part == "." || part == "..") return false;
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = [] {
    setenv("PLATFORM_DRIVE_C", "/fuzz/drive-c/", 1);
    setenv("PLATFORM_DRIVE_D", "/fuzz/drive-d", 1);
    return true;
  }();
  (void)prepared;
  const std::string_view dos(reinterpret_cast<const char*>(data), size);
  std::string linux;
  const WORD error = DosPathToLinux(dos, linux);
  if (linux.find('\0') != std::string::npos) std::abort();
  const std::string_view cut = dos.substr(0, dos.find('\0'));
  const bool hasDrive = cut.size() >= 2 && cut[1] == ':';
  const bool onC = (hasDrive && (cut[0] == 'c' || cut[0] == 'C')) ||
                   (!hasDrive && !cut.empty() && (cut[0] == '\\' || cut[0] == '/'));
  if (onC && (error != DOS_OK || !StaysOnTheDrive(linux))) std::abort();
  if (!hasDrive && !onC && linux.size() != cut.size()) std::abort();  // relative: as given
  return 0;
}
