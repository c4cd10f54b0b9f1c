/*
 * Splits an unquoted command line into program and arguments by asking the file system which
 * leading part is a program, then maps that part to a Linux path. ProgramPart makes the choice for
 * both public functions, so a default caption is taken from the same file that would be started.
 * The answer can change as files come and go, because nothing is remembered between calls.
 */
#include "platform/programs/progman/item_program.h"

#include "platform/kernel/ansi_to_oem.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file_system.h"

namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// The Linux path of a DOS program path, or why it names no program.
bool MapProgramPath(std::string_view dosPath, std::string& path, std::string& why) {
  auto no = [&](const char* reason) {
    why = reason;
    return false;
  };
  // The path must not be empty, or back() is undefined; both callers pass at least one character.
  const char last = dosPath.back();
  if (last == '\\' || last == '/' || last == ':') return no("the program path names a folder");
  if (DosPathToLinux(AnsiToOem(dosPath), path) != DOS_OK) return no("the program's drive does not exist");
  if (path.empty() || path[0] != '/') return no("the program path is not absolute");
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.size() == 1) return no("the program path names a folder");
  return true;
}

// A regular file (after links) with some execute permission.
bool IsProgramFile(const std::string& path) {
  FileStatus status;
  return CurrentFileSystem().Status(path, status) >= 0 && status.regular && (status.mode & 0111) != 0;
}

// The leading part of the line that is the program (see item_program.h).
std::string_view ProgramPart(std::string_view line) {
  // Tries the longest part first and drops one word a round. "C:\Quillet Reminder\quillet.exe /s"
  // fails whole, then matches without "/s"; if the file is missing, the result is "C:\Quillet".
  for (std::string_view part = line; !part.empty();) {
    std::string path, why;
    if (MapProgramPath(part, path, why) && IsProgramFile(path)) return part;
    const size_t blank = part.find_last_of(' ');
    if (blank == std::string_view::npos) break;
    part = TrimBlanks(part.substr(0, blank));
  }
  return line.substr(0, line.find(' '));
}

}  // namespace

bool ResolveItemProgram(std::string_view commandLine, ItemProgram& program, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const std::string_view line = TrimBlanks(commandLine);
  if (line.empty()) return fail("the command line is empty");
  const std::string_view part = ProgramPart(line);
  std::string path, why;
  // Only the mapping is checked here, not that the file exists, so an item whose program is
  // missing still resolves. On failure the caller's program is left untouched.
  if (!MapProgramPath(part, path, why)) return fail(why);
  program.path = path;
  program.folder = path.substr(0, path.find_last_of('/'));
  // A program directly under the root, such as "/quillet", leaves nothing before its only slash.
  if (program.folder.empty()) program.folder = "/";
  program.arguments.clear();
  // The part is a prefix of the trimmed line, so its length is where the arguments begin.
  for (const std::string& word : Words(line.substr(part.size()))) program.arguments.push_back(AnsiToOem(word));
  return true;
}

std::string DefaultItemCaption(std::string_view commandLine) {
  const std::string_view line = TrimBlanks(commandLine);
  if (line.empty()) return {};
  std::string_view file = ProgramPart(line);
  const size_t cut = file.find_last_of("\\/:");
  if (cut != std::string_view::npos) file.remove_prefix(cut + 1);
  const size_t dot = file.find_last_of('.');
  // A dot in first place is part of the name: ".EXE" stays whole, while "A.B.EXE" becomes "A.B".
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::string(file);
}
