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

std::optional<FileId> IdOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                static_cast<std::uint64_t>(info.st_size),
                static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000u +
                    static_cast<std::uint64_t>(info.st_mtim.tv_nsec)};
}

void Mix(std::uint64_t& hash, const std::string& text) {
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001B3ull;
  hash = (hash ^ 0xFF) * 0x100000001B3ull;
}

void MixPath(std::uint64_t& hash, const std::string& path) {
  Mix(hash, path);
  const std::optional<FileId> id = IdOf(path);
  Mix(hash, id ? std::to_string(id->inode) + ":" + std::to_string(id->modified) : "-");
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

// Reads the memo file once; a file of another user, or one others may
// write, is not trusted.
void Load(Memo& m) {
  if (m.loaded) return;
  m.loaded = true;
  m.entries.clear();
  m.stamp = ConfigurationStamp();
  const int fd = open(m.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  struct stat info {};
  const bool trusted = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
                       (info.st_mode & 022) == 0;
  std::string text;
  char chunk[4096];
  ssize_t n = 0;
  while (trusted && (n = read(fd, chunk, sizeof chunk)) > 0 && text.size() < (1u << 20)) text.append(chunk, n);
  close(fd);
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return;
  if (!std::getline(in, line) || line != "stamp " + std::to_string(m.stamp)) return;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Entry e;
    std::string index, bold, fixed, device, inode, size, modified;
    if (!std::getline(fields, e.request, '\t') || !std::getline(fields, e.source.path, '\t') ||
        !std::getline(fields, index, '\t') || !std::getline(fields, bold, '\t') ||
        !std::getline(fields, fixed, '\t') || !std::getline(fields, e.source.family, '\t') ||
        !std::getline(fields, device, '\t') || !std::getline(fields, inode, '\t') ||
        !std::getline(fields, size, '\t') || !std::getline(fields, modified))
      continue;
    e.source.index = std::atoi(index.c_str());
    e.source.syntheticBold = bold == "1";
    e.source.fixedPitch = fixed == "1";
    e.file = FileId{std::strtoull(device.c_str(), nullptr, 10), std::strtoull(inode.c_str(), nullptr, 10),
                    std::strtoull(size.c_str(), nullptr, 10), std::strtoull(modified.c_str(), nullptr, 10)};
    m.entries.push_back(std::move(e));
  }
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
