#include "platform/gdi/realized_font_memo.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace gdi {
namespace {

constexpr char kMagic[] = "platform-realized-font 1\n";
// A glyph is at most a few times the largest pixel size wide and tall; a
// file is a few tens of kilobytes. Anything beyond is not one of ours.
constexpr std::int32_t kMaxGlyphSide = 2048;
constexpr std::size_t kMaxFileBytes = 16u << 20;
// Every metric is a pixel size or offset within the same bounds as a glyph
// (a program draws and allocates by them), except the weight.
constexpr std::int32_t kMaxWeight = 1000;
// Face names are short; LOGFONT holds 32 bytes of one.
constexpr std::int32_t kMaxFaceName = 256;

std::mutex folderMutex;
std::string folder;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string FileIdOf(const std::string& path) {
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) return {};
  char text[128];
  std::snprintf(text, sizeof text, "%llu:%llu:%llu:%lld.%09ld", static_cast<unsigned long long>(info.st_dev),
                static_cast<unsigned long long>(info.st_ino), static_cast<unsigned long long>(info.st_size),
                static_cast<long long>(info.st_mtim.tv_sec), static_cast<long>(info.st_mtim.tv_nsec));
  return text;
}

// The FreeType library this process runs with: its file and that file's
// identity, and the version the program was built against. An update of
// the library (which may hint differently) changes it.
const std::string& FreeTypeIdentity() {
  // Never torn down: the start's font thread may still read it while exit
  // handlers run (system_font_thread.h).
  static const std::string& identity = *new std::string([] {
    std::string text = std::to_string(FREETYPE_MAJOR) + "." + std::to_string(FREETYPE_MINOR) + "." +
                       std::to_string(FREETYPE_PATCH);
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&FT_Init_FreeType), &info) != 0 && info.dli_fname) {
      text += std::string(" ") + info.dli_fname + " " + FileIdOf(info.dli_fname);
    }
    return text;
  }());
  return identity;
}

std::string FileNameFor(const std::string& identity) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (unsigned char c : identity) hash = (hash ^ c) * 0x100000001B3ull;
  char name[32];
  std::snprintf(name, sizeof name, "font-%016llx", static_cast<unsigned long long>(hash));
  return name;
}

// Whether an opened file or folder may be trusted: ours, and writable by
// nobody else.
bool Trusted(int fd, bool wantFolder) {
  struct stat info {};
  return fstat(fd, &info) == 0 && (wantFolder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode)) &&
         info.st_uid == geteuid() && (info.st_mode & 022) == 0;
}

// The memo folder opened (created if missing), or -1.
int OpenFolder(bool create) {
  std::string path;
  {
    std::lock_guard lock(folderMutex);
    path = folder;
  }
  if (path.empty()) return -1;
  if (create) mkdir(path.c_str(), 0700);
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 && !Trusted(fd, true)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Fields in the machine's own byte order: a memo never leaves the machine
// (its runtime folder), and the identity names the library that wrote it.
class Writer {
 public:
  void Int(std::int32_t value) { bytes_.append(reinterpret_cast<const char*>(&value), sizeof value); }
  void Text(const std::string& text) {
    Int(static_cast<std::int32_t>(text.size()));
    bytes_ += text;
  }
  void Bytes(const std::vector<std::uint8_t>& data) { bytes_.append(data.begin(), data.end()); }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

class Reader {
 public:
  Reader(const std::string& bytes, std::size_t at) : bytes_(bytes), at_(at) {}
  bool Int(std::int32_t& value) {
    if (bytes_.size() - at_ < sizeof value) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return true;
  }
  bool Int(int& value, std::int32_t low, std::int32_t high) {
    std::int32_t v = 0;
    if (!Int(v) || v < low || v > high) return false;
    value = v;
    return true;
  }
  bool Flag(bool& value) {
    int v = 0;
    if (!Int(v, 0, 1)) return false;
    value = v != 0;
    return true;
  }
  bool Text(std::string& text, std::int32_t maxLength) {
    int length = 0;
    if (!Int(length, 0, maxLength) || bytes_.size() - at_ < static_cast<std::size_t>(length)) return false;
    text.assign(bytes_, at_, static_cast<std::size_t>(length));
    at_ += static_cast<std::size_t>(length);
    return true;
  }
  bool Ink(std::vector<std::uint8_t>& ink, std::size_t count) {
    if (bytes_.size() - at_ < count) return false;
    ink.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
               bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
    at_ += count;
    for (std::uint8_t pixel : ink)
      if (pixel > 1) return false;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  const std::string& bytes_;
  std::size_t at_;
};

std::string Encode(const std::string& identity, const FontMetrics& m, const std::array<Glyph, 256>& glyphs) {
  Writer w;
  w.bytes() = kMagic;
  w.Text(identity);
  for (int value : {m.height, m.ascent, m.descent, m.internalLeading, m.externalLeading, m.aveCharWidth,
                    m.maxCharWidth, m.weight, m.overhang, int(m.italic), int(m.underline), int(m.strikeOut),
                    int(m.fixedPitch), m.underlineBelow, m.strikeAbove})
    w.Int(value);
  w.Text(m.face);
  for (const Glyph& g : glyphs) {
    for (int value : {g.left, g.top, g.width, g.rows, g.advance}) w.Int(value);
    w.Bytes(g.ink);
  }
  return std::move(w.bytes());
}

std::optional<RealizedFontData> Decode(const std::string& bytes, const std::string& identity) {
  if (bytes.compare(0, sizeof kMagic - 1, kMagic) != 0) return std::nullopt;
  Reader r(bytes, sizeof kMagic - 1);
  std::string stored;
  if (!r.Text(stored, 1 << 20) || stored != identity) return std::nullopt;
  RealizedFontData data;
  FontMetrics& m = data.metrics;
  const auto size = [&](int& value) { return r.Int(value, -kMaxGlyphSide, kMaxGlyphSide); };
  bool ok = size(m.height) && size(m.ascent) && size(m.descent) && size(m.internalLeading) &&
            size(m.externalLeading) && size(m.aveCharWidth) && size(m.maxCharWidth) &&
            r.Int(m.weight, 0, kMaxWeight) && size(m.overhang) && r.Flag(m.italic) && r.Flag(m.underline) &&
            r.Flag(m.strikeOut) && r.Flag(m.fixedPitch) && size(m.underlineBelow) && size(m.strikeAbove) &&
            r.Text(m.face, kMaxFaceName);
  for (Glyph& g : data.glyphs) {
    ok = ok && r.Int(g.left, -kMaxGlyphSide, kMaxGlyphSide) && r.Int(g.top, -kMaxGlyphSide, kMaxGlyphSide) &&
         r.Int(g.width, 0, kMaxGlyphSide) && r.Int(g.rows, 0, kMaxGlyphSide) &&
         r.Int(g.advance, -kMaxGlyphSide, kMaxGlyphSide) &&
         r.Ink(g.ink, static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
    if (!ok) return std::nullopt;
  }
  if (!ok || !r.AtEnd()) return std::nullopt;
  return data;
}

}  // namespace

void SetRealizedFontMemoFolder(const std::string& path) {
  std::lock_guard lock(folderMutex);
  folder = path;
}

std::string DefaultRealizedFontMemoFolder() {
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  if (!runtime.empty() && runtime[0] == '/') return runtime + "/platform-fonts";
  return "/tmp/platform-fonts-" + std::to_string(geteuid());
}

std::string RealizedFontIdentity(const LOGFONT& logfont, const FontSource& source) {
  {
    std::lock_guard lock(folderMutex);
    if (folder.empty()) return {};
  }
  const std::string file = FileIdOf(source.path);
  if (file.empty()) return {};
  // The LOGFONT as the process's own cache keys it, in hexadecimal.
  static const char hex[] = "0123456789abcdef";
  std::string identity;
  for (unsigned char byte : RealizedFontKey(logfont)) {
    identity += hex[byte >> 4];
    identity += hex[byte & 15];
  }
  identity += "\n" + source.path + "\n" + std::to_string(source.index) + " " + (source.bitmap ? "1" : "0") +
              (source.syntheticBold ? "1" : "0") + (source.fixedPitch ? "1" : "0") + " " + source.family + "\n" +
              file + "\n" + FreeTypeIdentity();
  return identity;
}

std::optional<RealizedFontData> RecallRealizedFont(const std::string& identity) {
  if (identity.empty()) return std::nullopt;
  const int dir = OpenFolder(false);
  if (dir < 0) return std::nullopt;
  // Without waiting: a pipe of that name is refused below, not waited on.
  const int fd = openat(dir, FileNameFor(identity).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  close(dir);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  struct stat info {};
  if (Trusted(fd, false) && fstat(fd, &info) == 0 && static_cast<std::size_t>(info.st_size) <= kMaxFileBytes) {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    if (pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) bytes.clear();
  }
  close(fd);
  return Decode(bytes, identity);
}

void RememberRealizedFont(const std::string& identity, const FontMetrics& metrics,
                          const std::array<Glyph, 256>& glyphs) {
  if (identity.empty()) return;
  const int dir = OpenFolder(true);
  if (dir < 0) return;
  const std::string name = FileNameFor(identity);
  const std::string temporary = name + "." + std::to_string(getpid()) + ".new";
  const int fd = openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    const std::string bytes = Encode(identity, metrics, glyphs);
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    // A reader sees the old file or the whole new one.
    if (!written || renameat(dir, temporary.c_str(), dir, name.c_str()) != 0) unlinkat(dir, temporary.c_str(), 0);
  }
  close(dir);
}

}  // namespace gdi
