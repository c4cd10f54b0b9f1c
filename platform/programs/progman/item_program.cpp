#include "platform/programs/progman/item_program.h"

#include "platform/kernel/ansi_to_oem.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_path.h"

namespace {

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

bool ResolveItemProgram(std::string_view commandLine, ItemProgram& program, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const std::vector<std::string_view> words = Words(commandLine);
  if (words.empty()) return fail("the command line is empty");
  const char last = words[0].back();
  if (last == '\\' || last == '/' || last == ':') return fail("the program path names a folder");
  std::string path;
  if (DosPathToLinux(AnsiToOem(words[0]), path) != DOS_OK) return fail("the program's drive does not exist");
  if (path.empty() || path[0] != '/') return fail("the program path is not absolute");
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.find_last_of('/');
  if (path.size() == 1) return fail("the program path names a folder");
  program.path = path;
  program.folder = slash == 0 ? "/" : path.substr(0, slash);
  program.arguments.clear();
  for (size_t i = 1; i < words.size(); ++i) program.arguments.push_back(AnsiToOem(words[i]));
  return true;
}

std::string DefaultItemCaption(std::string_view commandLine) {
  const std::vector<std::string_view> words = Words(commandLine);
  if (words.empty()) return {};
  std::string_view file = words[0];
  const size_t cut = file.find_last_of("\\/:");
  if (cut != std::string_view::npos) file.remove_prefix(cut + 1);
  const size_t dot = file.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::string(file);
}
