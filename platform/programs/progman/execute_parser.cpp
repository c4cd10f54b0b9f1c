/*
 * Parses request text in two passes: the first refuses control characters, the second walks the
 * text once with a Reader, without backtracking. ParseExecuteString handles the square brackets,
 * ParseCommand the name and the parentheses, and Reader the single pieces. They share one cursor,
 * so each begins where the last stopped, and an error of the second pass gives the offset where
 * the cursor stood. The caller gets either the full list of commands or an empty one.
 */
#include "platform/programs/progman/execute_parser.h"

#include <cctype>

#include "platform/programs/progman/name_rules.h"

namespace {

bool IsDelimiter(char c) { return c == ',' || c == '(' || c == ')' || c == '[' || c == ']' || c == '"'; }

// A cursor over the text; every step either moves on or reports why not.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void SkipBlanks() {
    while (!AtEnd() && text_[pos_] == ' ') ++pos_;
  }
  bool Take(char c) {
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  size_t Position() const { return pos_; }

  // Takes the whole run of letters and digits before testing its first character, so for "1ab" the
  // reported offset lies behind the word.
  bool Name(std::string& out) {
    const size_t start = pos_;
    while (!AtEnd() && std::isalnum(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    out.assign(text_.substr(start, pos_ - start));
    return !out.empty() && std::isalpha(static_cast<unsigned char>(out[0]));
  }

  bool Parameter(std::string& out, std::string& error) {
    SkipBlanks();
    if (Take('"')) {
      const size_t start = pos_;
      while (!AtEnd() && text_[pos_] != '"') ++pos_;
      if (AtEnd()) return Fail(error, "a quoted parameter is not closed");
      out.assign(text_.substr(start, pos_ - start));
      ++pos_;
      SkipBlanks();
      return true;
    }
    // The plain form runs to the next delimiter and leaves it for ParseCommand, which accepts only
    // ',' or ')'. Inner blanks stay: " a b ," gives "a b". No text gives an empty parameter, so
    // "(,)" yields two of them.
    const size_t start = pos_;
    while (!AtEnd() && !IsDelimiter(text_[pos_])) ++pos_;
    if (Peek() == '"') return Fail(error, "a quote inside a plain parameter");
    size_t end = pos_;
    while (end > start && text_[end - 1] == ' ') --end;
    out.assign(text_.substr(start, end - start));
    return true;
  }

  bool Fail(std::string& error, const char* why) {
    error = std::string(why) + " at offset " + std::to_string(pos_);
    return false;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

bool ParseCommand(Reader& in, ExecuteCommand& command, std::string& error) {
  in.SkipBlanks();
  if (!in.Name(command.name)) return in.Fail(error, "a command name was expected");
  in.SkipBlanks();
  if (!in.Take('(')) return true;
  in.SkipBlanks();
  // Tested before the loop because Parameter accepts empty text: "A()" has no parameters, not one
  // empty one.
  if (in.Take(')')) return true;
  for (;;) {
    std::string parameter;
    if (!in.Parameter(parameter, error)) return false;
    command.parameters.push_back(std::move(parameter));
    if (in.Take(',')) continue;
    if (in.Take(')')) return true;
    return in.Fail(error, "',' or ')' was expected");
  }
}

}  // namespace

bool ParseExecuteString(std::string_view text, std::vector<ExecuteCommand>& commands, std::string* error) {
  commands.clear();
  std::string why;
  auto fail = [&](std::string reason) {
    commands.clear();
    if (error) *error = std::move(reason);
    return false;
  };
  // IsControlCharacterAt sets `length`, so the later bytes of a multi-byte character are stepped
  // over, not judged alone.
  for (size_t i = 0, length = 1; i < text.size(); i += length)
    if (IsControlCharacterAt(text, i, length)) return fail("a control character at offset " + std::to_string(i));

  Reader in(text);
  in.SkipBlanks();
  if (in.AtEnd()) return fail("no command");
  while (!in.AtEnd()) {
    // The comma operator runs Fail first, which fills `why`, and then passes `why` on.
    if (!in.Take('[')) return fail((in.Fail(why, "'[' was expected"), why));
    ExecuteCommand command;
    if (!ParseCommand(in, command, why)) return fail(why);
    in.SkipBlanks();
    if (!in.Take(']')) return fail((in.Fail(why, "']' was expected"), why));
    commands.push_back(std::move(command));
    in.SkipBlanks();
  }
  return true;
}
