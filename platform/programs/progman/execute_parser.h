// The text of a DDE execute request: one or more commands, each in square
// brackets, as in
//   [CreateGroup(Quillet)][ShowGroup(Quillet,1)][AddItem(C:\Q\q.exe,"My app")]
// A command is a name and, in parentheses, parameters separated by commas.
// A parameter is either quoted ("..." may hold commas, brackets and
// parentheses) or plain (no comma, bracket, parenthesis or quote; blanks
// around it are dropped). Blanks may stand between the pieces. Control
// characters and the five bytes Windows-1252 leaves undefined are refused
// anywhere, so no command can carry a line break or an escape into a file.
//
//   ExecuteCommand       one parsed command
//   ParseExecuteString   the whole text, or an error
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ExecuteCommand {
  std::string name;
  std::vector<std::string> parameters;
};

// False, with the reason in `error`, when the text is not a well-formed
// list of at least one command; `commands` is then left empty.
bool ParseExecuteString(std::string_view text, std::vector<ExecuteCommand>& commands, std::string* error = nullptr);
