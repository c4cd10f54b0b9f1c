/*
 * Keeps the hashes of one day's announced items in a small text file. Writing turns the set into
 * text, puts that in a temporary file and renames it into place. Reading bounds the size, parses
 * strictly and falls back to an empty set for today on any failure, so the caller gets a usable
 * value without an error to handle. The formatter and the parser must change together.
 */
#include "quillet/notify/announced_items.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr std::string_view kHeader = "quillet-notify announced 1";
// Far beyond a day's items (the store holds at most 1000): a larger file is
// not ours.
constexpr std::uintmax_t kLargestFile = 1 << 20;

// Zero-padded, so 14 March 2026 gives "2026-03-14"; the parser compares against this exact text.
std::string DayText(const CommandDate& day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

// Accepts just what "%016llx" writes: 16 digits, lower case. Sixteen digits of four bits fill the
// 64-bit value exactly, so the shift loses nothing.
std::optional<std::uint64_t> HexNumber(std::string_view text) {
  if (text.size() != 16) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return value;
}

}  // namespace

std::uint64_t ItemHash(std::string_view item) {
  std::uint64_t hash = 14695981039346656037ull;
  // The bytes are taken as unsigned: a signed char above 0x7F would be sign-extended and change
  // the hash. The product wraps modulo 2^64. A changed result would no longer match the entries
  // already in the file.
  for (unsigned char byte : item) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

std::string AnnouncedFileText(const AnnouncedItems& announced) {
  std::string text = std::string(kHeader) + "\n" + DayText(announced.day) + "\n";
  for (std::uint64_t item : announced.items) {
    char line[24];
    std::snprintf(line, sizeof line, "%016llx\n", static_cast<unsigned long long>(item));
    text += line;
  }
  return text;
}

std::optional<AnnouncedItems> ParseAnnouncedFile(std::string_view text) {
  // A file cut off within a line is refused here. The closing line end also means that the find
  // below succeeds for each line, so `end` is a real position.
  if (text.empty() || text.back() != '\n') return std::nullopt;
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() < 2 || lines[0] != kHeader) return std::nullopt;
  AnnouncedItems announced;
  // The fixed date matters only for forms such as "today" or a two-digit year, and the next check
  // refuses those.
  const std::optional<CommandDate> day = ParseCommandDate(lines[1], CommandDate{2000, 1, 1});
  // Only the YYYY-MM-DD form this file is written in.
  if (!day || lines[1].size() != 10 || DayText(*day) != lines[1]) return std::nullopt;
  announced.day = *day;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::optional<std::uint64_t> item = HexNumber(lines[i]);
    if (!item) return std::nullopt;
    announced.items.insert(*item);
  }
  return announced;
}

AnnouncedItems ReadAnnouncedFile(const std::string& path, const CommandDate& today) {
  AnnouncedItems none{today, {}};
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return none;  // no file yet (or none to read): nothing announced
  std::string text;
  // A file over the limit leaves `text` empty, which the parser refuses, so it takes the same path
  // as an unreadable one.
  if (size <= kLargestFile) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (in) text = content.str();
  }
  const std::optional<AnnouncedItems> read = ParseAnnouncedFile(text);
  if (!read) {
    std::fprintf(stderr, "quillet-notify: %s is not a list of announced items; it is replaced\n", path.c_str());
    return none;
  }
  return read->day == today ? *read : none;
}

bool WriteAnnouncedFile(const std::string& path, const AnnouncedItems& announced) {
  const std::filesystem::path file(path);
  std::error_code error;
  // The error is not looked at: if the folder is missing after this, opening the temporary file
  // fails and is reported below.
  std::filesystem::create_directories(file.parent_path(), error);
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << AnnouncedFileText(announced);
    // Closed before the check, since buffered bytes may be written, and fail, only at this point.
    out.close();
    if (!out) {
      std::fprintf(stderr, "quillet-notify: cannot write %s\n", temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "quillet-notify: cannot replace %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}
