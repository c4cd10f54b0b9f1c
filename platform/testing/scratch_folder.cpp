/*
 * Makes a uniquely named folder, enters it for the life of an object, and on destruction steps
 * back out before deleting the tree. ScratchFolder holds a CurrentFolder for the entering and
 * leaving. The current folder belongs to the whole process, so nested objects must end in reverse
 * order.
 */
#include "platform/testing/scratch_folder.h"

#include <stdlib.h>

#include <errno.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// Cut to 100 bytes, a label plus "-XXXXXX" makes at most 107.
constexpr std::size_t kLongestLabel = 100;  // a file name has room for 255 bytes

std::string FileNameOf(std::string_view label) {
  if (label.empty()) label = program_invocation_short_name;
  std::string name(label.substr(0, kLongestLabel));
  for (char& c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '-' || c == '_';
    if (!plain) c = '_';
  }
  if (name.empty() || name == "." || name == "..") name = "scratch";
  return name;
}

// Owner permissions on every entry first: a read-only folder keeps its
// entries otherwise. The iterator enters a folder only after its entry was
// handled, so the new permissions let it in.
void RemoveTree(const fs::path& root) {
  std::error_code ignored;
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (auto it = fs::recursive_directory_iterator(root, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    // Changing permissions follows a link, so without this skip a target outside the tree would be
    // altered.
    if (it->is_symlink(ignored)) continue;
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(root, ignored);
}

}  // namespace

CurrentFolder::CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }

CurrentFolder::~CurrentFolder() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
}

ScratchFolder::ScratchFolder(std::string_view label, const fs::path& current) {
  // Joining an absolute path with operator/ would drop path_ and lead outside the new folder.
  if (current.is_absolute()) throw std::invalid_argument("a scratch folder's current folder lies inside it: " + current.string());
  const fs::path base = fs::temp_directory_path();
  std::string pattern = (base / (FileNameOf(label) + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a scratch folder in " + base.string() + ": " + std::strerror(errno));
  path_ = pattern;
  // A constructor that throws gets no destructor call, so the folder is removed here.
  try {
    const fs::path entered = current.empty() ? path_ : path_ / current;
    fs::create_directories(entered);
    current_.emplace(entered);
  } catch (...) {
    RemoveTree(path_);
    throw;
  }
}

ScratchFolder::~ScratchFolder() {
  // Left to member destruction, this would happen only after RemoveTree had run.
  current_.reset();
  RemoveTree(path_);
}
