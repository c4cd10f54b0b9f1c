// The items announced on one day, kept across restarts in a small state
// file, so that no item is announced twice on a day.
//
// The file ($XDG_STATE_HOME/quillet/notify-announced, see
// companion_files.h) is text, one entry a line, LF line ends:
//   quillet-notify announced 1      the format and its version
//   2026-03-14                      the local day the entries belong to
//   0f3a5c2e9b7d4410                one line per announced item: FNV-1a
//   ...                             64 of the item's bytes, 16 hex digits
// A file of another day, and one that does not read as this format, count
// as nothing announced yet; it is replaced whole (a new file renamed over
// it) at each announcement.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "quillet/command/command_dates.h"

struct AnnouncedItems {
  CommandDate day;
  std::set<std::uint64_t> items;  // ItemHash of each
};

std::uint64_t ItemHash(std::string_view item);

std::string AnnouncedFileText(const AnnouncedItems& announced);
// Nothing when `text` is not the format.
std::optional<AnnouncedItems> ParseAnnouncedFile(std::string_view text);

// Reads `path` for `today`: its entries when it holds that day, else none.
// A file that is there but does not read is reported once on stderr.
AnnouncedItems ReadAnnouncedFile(const std::string& path, const CommandDate& today);
// Writes the file whole (a temporary file renamed over it); false, with the
// reason on stderr, when it cannot.
bool WriteAnnouncedFile(const std::string& path, const AnnouncedItems& announced);
