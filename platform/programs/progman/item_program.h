// How an item's command line becomes a program to start. A command line is
// a DOS path and arguments, unquoted, so a folder or file name may hold
// blanks ("C:\Quillet Reminder\quillet.exe"). As the program loader did for
// such a line, the program is the longest leading part, ending before a
// blank, that names an existing program file (a regular file someone may
// run); the words after it are its arguments. When no leading part names
// one, the first word is the program. A drive-letter path is mapped to its
// Linux folder (see platform/kernel/dos_path.h). The program never passes
// through a shell.
//
//   ItemProgram            program path, arguments, working folder
//   ResolveItemProgram     the command line resolved, or why not
//   DefaultItemCaption     the caption of an item added without one
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ItemProgram {
  std::string path;                    // absolute Linux path, UTF-8
  std::vector<std::string> arguments;  // UTF-8
  std::string folder;                  // the folder of `path`: the item's working folder
};

// False (with the reason) for an empty command line, an unknown drive, or a
// program path that is not absolute (there is no current folder to resolve
// a relative one against).
bool ResolveItemProgram(std::string_view commandLine, ItemProgram& program, std::string* error = nullptr);

// The program's file name without its extension ("C:\Q\QUILLET.EXE" ->
// "QUILLET"); empty when the command line names no file.
std::string DefaultItemCaption(std::string_view commandLine);
