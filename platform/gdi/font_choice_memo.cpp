#include "platform/gdi/font_choice_memo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace gdi {
namespace {

constexpr const char* kHeader = "platform-font-choices 1";

struct FileId {
  std::uint64_t device = 0, inode = 0, size = 0, modified = 0;  // modified: ns since the epoch
  bool operator==(const FileId&) const = default;
};

struct Entry {
  std::string request;
  FontSource source;
  FileId file;
};

struct Memo {
  std::string path;
  bool loaded = false;
  std::uint64_t stamp = 0;
  std::vector<Entry> entries;
};

std::mutex memoMutex;
Memo memo;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The identity of a regular file; none for anything else (a pipe or a
// device would hold FreeType's open for ever).
std::optional<FileId> IdOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                static_cast<std::uint64_t>(info.st_size),
                static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000u +
                    static_cast<std::uint64_t>(info.st_mtim.tv_nsec)};
}

void Mix(std::uint64_t& hash, const std::string& text) {
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001B3ull;
  hash = (hash ^ 0xFF) * 0x100000001B3ull;
}

// Folders count too, so the stamp takes any file's identity.
void MixPath(std::uint64_t& hash, const std::string& path) {
  Mix(hash, path);
  struct stat info {};
  Mix(hash, stat(path.c_str(), &info) == 0
                ? std::to_string(info.st_ino) + ":" +
                      std::to_string(static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000u +
                                     static_cast<std::uint64_t>(info.st_mtim.tv_nsec))
                : "-");
}

// A folder and the folders directly in it: a font package adds its folder
// under truetype/ or opentype/, which changes that one's time.
void MixFontFolder(std::uint64_t& hash, const std::string& folder) {
  MixPath(hash, folder);
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (dirent* e = readdir(d))
    if (e->d_name[0] != '.') names.push_back(e->d_name);
  closedir(d);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) MixPath(hash, folder + "/" + name);
}

// What fontconfig's answers depend on besides the font files themselves.
std::uint64_t ConfigurationStamp() {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
                           "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
    Mix(hash, Env(name));
  const std::string home = Env("HOME");
  const std::string config = Env("XDG_CONFIG_HOME").empty() ? home + "/.config" : Env("XDG_CONFIG_HOME");
  const std::string data = Env("XDG_DATA_HOME").empty() ? home + "/.local/share" : Env("XDG_DATA_HOME");
  for (const std::string& path :
       {std::string("/etc/fonts"), std::string("/etc/fonts/fonts.conf"), std::string("/etc/fonts/local.conf"),
        std::string("/etc/fonts/conf.d"), std::string("/usr/share/fontconfig/conf.avail"), config + "/fontconfig",
        config + "/fontconfig/fonts.conf", config + "/fontconfig/conf.d", home + "/.fonts.conf",
        home + "/.fonts.conf.d"})
    MixPath(hash, path);
  for (const std::string& folder : {std::string("/usr/share/fonts"), std::string("/usr/local/share/fonts"),
                                    data + "/fonts", home + "/.fonts"})
    MixFontFolder(hash, folder);
  return hash;
}

// What the memo may hold: it is a few lines per font a program asks for.
constexpr std::size_t kMaxMemoBytes = 1u << 20;
// A font collection holds a few dozen faces at most.
constexpr std::uint64_t kMaxFaceIndex = 0xFFFF;

// A whole decimal number no larger than `limit`.
bool Number(const std::string& text, std::uint64_t limit, std::uint64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (value > (limit - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

bool Flag(const std::string& text, bool& value) {
  if (text != "0" && text != "1") return false;
  value = text == "1";
  return true;
}

// One entry line; false for anything not as Save writes it.
bool ParseEntry(const std::string& line, Entry& e) {
  std::istringstream fields(line);
  std::string index, bold, fixed, device, inode, size, modified, rest;
  if (!std::getline(fields, e.request, '\t') || !std::getline(fields, e.source.path, '\t') ||
      !std::getline(fields, index, '\t') || !std::getline(fields, bold, '\t') ||
      !std::getline(fields, fixed, '\t') || !std::getline(fields, e.source.family, '\t') ||
      !std::getline(fields, device, '\t') || !std::getline(fields, inode, '\t') ||
      !std::getline(fields, size, '\t') || !std::getline(fields, modified) || std::getline(fields, rest))
    return false;
  if (e.request.empty() || e.source.path.empty() || e.source.path[0] != '/') return false;
  constexpr std::uint64_t kAny = ~std::uint64_t{0};
  std::uint64_t faceIndex = 0;
  if (!Number(index, kMaxFaceIndex, faceIndex) || !Flag(bold, e.source.syntheticBold) ||
      !Flag(fixed, e.source.fixedPitch) || !Number(device, kAny, e.file.device) ||
      !Number(inode, kAny, e.file.inode) || !Number(size, kAny, e.file.size) ||
      !Number(modified, kAny, e.file.modified))
    return false;
  e.source.index = static_cast<int>(faceIndex);
  return true;
}

// Reads the memo file once; a file of another user, one others may write,
// anything but a regular file (opened without waiting, so a pipe cannot
// hold the program) and a file with any line not as written are ignored
// whole: fontconfig is then asked again.
void Load(Memo& m) {
  if (m.loaded) return;
  m.loaded = true;
  m.entries.clear();
  m.stamp = ConfigurationStamp();
  const int fd = open(m.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return;
  struct stat info {};
  const bool trusted = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
                       (info.st_mode & 022) == 0 && static_cast<std::uint64_t>(info.st_size) <= kMaxMemoBytes;
  std::string text;
  char chunk[4096];
  ssize_t n = 0;
  while (trusted && (n = read(fd, chunk, sizeof chunk)) > 0 && text.size() <= kMaxMemoBytes)
    text.append(chunk, static_cast<std::size_t>(n));
  close(fd);
  if (text.size() > kMaxMemoBytes) return;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return;
  if (!std::getline(in, line) || line != "stamp " + std::to_string(m.stamp)) return;
  std::vector<Entry> entries;
  while (std::getline(in, line)) {
    Entry e;
    if (!ParseEntry(line, e)) return;
    entries.push_back(std::move(e));
  }
  m.entries = std::move(entries);
}

bool Storable(const std::string& text) { return text.find_first_of("\t\n\r") == std::string::npos; }

void Save(const Memo& m) {
  std::ostringstream out;
  out << kHeader << "\nstamp " << m.stamp << "\n";
  for (const Entry& e : m.entries) {
    out << e.request << '\t' << e.source.path << '\t' << e.source.index << '\t' << (e.source.syntheticBold ? 1 : 0)
        << '\t' << (e.source.fixedPitch ? 1 : 0) << '\t' << e.source.family << '\t' << e.file.device << '\t'
        << e.file.inode << '\t' << e.file.size << '\t' << e.file.modified << '\n';
  }
  // Written beside it under a fresh name and renamed: a reader sees the old
  // memo or the new, and nothing of another user's is written through.
  const std::string temporary = m.path + "." + std::to_string(getpid()) + ".new";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  const std::string text = out.str();
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  if (!written || rename(temporary.c_str(), m.path.c_str()) != 0) unlink(temporary.c_str());
}

}  // namespace

void SetFontChoiceMemoFile(const std::string& path) {
  std::lock_guard lock(memoMutex);
  memo = Memo{};
  memo.path = path;
}

std::string DefaultFontChoiceMemoFile() {
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  if (!runtime.empty() && runtime[0] == '/') return runtime + "/platform-font-choices";
  return "/tmp/platform-font-choices-" + std::to_string(geteuid());
}

std::optional<FontSource> RecallFontChoice(const std::string& request) {
  std::lock_guard lock(memoMutex);
  if (memo.path.empty()) return std::nullopt;
  Load(memo);
  for (const Entry& e : memo.entries) {
    if (e.request != request) continue;
    if (IdOf(e.source.path) != e.file) return std::nullopt;  // the file changed: ask fontconfig
    return e.source;
  }
  return std::nullopt;
}

void RememberFontChoice(const std::string& request, const FontSource& source) {
  std::lock_guard lock(memoMutex);
  if (memo.path.empty() || source.path.empty() || !Storable(request) || !Storable(source.path) ||
      !Storable(source.family))
    return;
  const std::optional<FileId> file = IdOf(source.path);
  if (!file) return;
  Load(memo);
  std::erase_if(memo.entries, [&](const Entry& e) { return e.request == request; });
  memo.entries.push_back(Entry{request, source, *file});
  Save(memo);
}

}  // namespace gdi
