// The execute text's grammar: commands in brackets, plain and quoted
// parameters, several commands in one text; and the texts it refuses.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/programs/progman/execute_parser.h"
#include "platform/programs/progman/name_rules.h"
#include "platform/testing/scoped_code_page.h"

namespace {

using Commands = std::vector<ExecuteCommand>;

// Flattens the commands so that one string comparison covers names, parameters and their order. A
// command without parameters and one with a single empty parameter both show as "()".
std::string Show(const Commands& commands) {
  std::string out;
  for (const ExecuteCommand& c : commands) {
    out += c.name + "(";
    for (size_t i = 0; i < c.parameters.size(); ++i) out += (i ? "|" : "") + c.parameters[i];
    out += ")";
  }
  return out;
}

struct GoodCase {
  const char* text;
  const char* parsed;  // name(p1|p2)...
};

// Blanks around a plain parameter are dropped while those inside quotes stay, and quotes also let
// commas, parentheses and brackets through. Nothing between two commas is still a parameter:
// ",,,3" after the path gives two empty ones and then 3. Command names keep the case they were
// written in.
const GoodCase kGood[] = {
    {"[CreateGroup(Quillet)]", "CreateGroup(Quillet)"},
    {"[CreateGroup(Quillet)][ShowGroup(Quillet,1)][AddItem(C:\\QUILLET\\quillet.exe,Quillet,C:\\QUILLET\\quillet.exe,0)]",
     "CreateGroup(Quillet)ShowGroup(Quillet|1)AddItem(C:\\QUILLET\\quillet.exe|Quillet|C:\\QUILLET\\quillet.exe|0)"},
    {"[CreateGroup(\"My Tools, Games (old) [1]\")]", "CreateGroup(My Tools, Games (old) [1])"},
    {"  [ ShowGroup ( Main , 2 ) ]  [AddItem( a.exe ,  \"  x  \" )] ", "ShowGroup(Main|2)AddItem(a.exe|  x  )"},
    {"[AddItem(C:\\a.exe,,,3)]", "AddItem(C:\\a.exe|||3)"},
    {"[AddItem(\"\")]", "AddItem()"},
    {"[ExitProgman]", "ExitProgman()"},
    {"[Reload()]", "Reload()"},
    {"[createGROUP(Caf\xE9)]", "createGROUP(Caf\xE9)"},
};

TEST(ExecuteParser, ReadsGoodTexts) {
  for (const GoodCase& c : kGood) {
    Commands commands;
    std::string error;
    EXPECT_TRUE(ParseExecuteString(c.text, commands, &error)) << c.text << ": " << error;
    EXPECT_EQ(Show(commands), c.parsed) << c.text;
  }
}

struct BadCase {
  std::string text;
  const char* why;
};

// Built at run time because of the large texts at the end. The text is a std::string so that the
// NUL case, given with an explicit length, is not cut off at its NUL.
std::vector<BadCase> BadCases() {
  std::vector<BadCase> cases = {
      {"", "empty"},
      {"   ", "only blanks"},
      {"CreateGroup(X)", "no brackets"},
      {"[CreateGroup(X)", "no closing bracket"},
      {"[CreateGroup(X)]]", "extra closing bracket"},
      {"[[CreateGroup(X)]]", "nested brackets"},
      {"[CreateGroup(X]", "no closing parenthesis"},
      {"[CreateGroup(X))]", "extra closing parenthesis"},
      {"[CreateGroup((X))]", "parenthesis inside a parameter"},
      {"[CreateGroup(\"X)]", "quote not closed"},
      {"[CreateGroup(\"X\"Y)]", "text after a quoted parameter"},
      {"[CreateGroup(X\"Y\")]", "quote inside a plain parameter"},
      {"[CreateGroup(X)] junk", "text after the last command"},
      {"[(X)]", "no command name"},
      {"[1Group(X)]", "name starting with a digit"},
      {"[Create-Group(X)]", "name with a dash"},
      {"[CreateGroup(X,]", "parameter list cut short"},
      {"[CreateGroup(X)]\r\n[ShowGroup(X,1)]", "line break between commands"},
      {"[CreateGroup(X\tY)]", "tab in a parameter"},
      {std::string("[CreateGroup(X\0Y)]", 19), "NUL in the text"},
      {"[CreateGroup(\"X\x1b[2J\")]", "escape sequence in a quoted parameter"},
      {"[CreateGroup(X\x7f)]", "DEL"},
      {"[CreateGroup(X\x81)]", "undefined Windows-1252 byte"},
  };
  // The fixed seed gives the same bytes on every run, so a failure can be repeated. The unsigned
  // arithmetic wraps by definition, and each byte is taken from bits 16 to 23, as the low bits of
  // such a generator repeat quickly.
  std::string junk(64 * 1024, '\0');
  unsigned seed = 12345;
  for (char& c : junk) {
    seed = seed * 1103515245 + 12345;
    c = static_cast<char>(seed >> 16);
  }
  cases.push_back({junk, "64 KB of junk"});
  // A parser that recursed once for each bracket would go 65536 levels deep here.
  cases.push_back({std::string(64 * 1024, '['), "64 KB of opening brackets"});
  return cases;
}

TEST(ExecuteParser, RefusesBadTextsAndReturnsNoCommands) {
  for (const BadCase& c : BadCases()) {
    // Starts with a leftover command, so that an empty list afterwards proves the parser cleared
    // it on failure.
    Commands commands{ExecuteCommand{"left", {"over"}}};
    std::string error;
    EXPECT_FALSE(ParseExecuteString(c.text, commands, &error)) << c.why;
    EXPECT_TRUE(commands.empty()) << c.why;
    EXPECT_FALSE(error.empty()) << c.why;
  }
}

// The control characters of each code page: under UTF-8 a character's
// bytes may be any of those Windows-1252 leaves undefined (東 is E6 9D B1)
// and only the C1 controls are refused; under Windows-1252 the bytes
// themselves, as before.
TEST(ExecuteParser, RefusesTheControlCharactersOfTheCodePage) {
  struct Case {
    CodePage page;
    std::string text;
    bool taken;
  };
  // C2 81 and C2 9F are the C1 controls U+0081 and U+009F in UTF-8, but in Windows-1252 C2 9F is
  // two printable characters and is taken. The bytes E6 9D B1 go the other way: one character in
  // UTF-8, refused in Windows-1252 because 9D is undefined there. Under UTF-8 a stray E9 is taken
  // although it begins no valid sequence, while a stray 9D is refused.
  const Case cases[] = {
      {CodePage::Utf8, "[CreateGroup(\xE6\x9D\xB1\xE4\xBA\xAC)]", true},
      {CodePage::Utf8, "[CreateGroup(\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0)]", true},
      {CodePage::Utf8, "[CreateGroup(Caf\xE9)]", true},
      {CodePage::Utf8, "[CreateGroup(X\xC2\x81)]", false},
      {CodePage::Utf8, "[CreateGroup(X\xC2\x9F)]", false},
      {CodePage::Utf8, "[CreateGroup(X\x9D)]", false},
      {CodePage::Windows1252, "[CreateGroup(\xE6\x9D\xB1\xE4\xBA\xAC)]", false},
      {CodePage::Windows1252, "[CreateGroup(\xC2\x9F)]", true},
  };
  for (const Case& c : cases) {
    // Set before either check, so that the parser and the name rule both judge the text under the
    // case's own page.
    ScopedCodePage page(c.page);
    Commands commands;
    std::string error;
    EXPECT_EQ(ParseExecuteString(c.text, commands, &error), c.taken) << c.text << ": " << error;
    // Cuts the bare name out of the request: 13 characters of "[CreateGroup(" in front and two of
    // ")]" behind. A text of 19 bytes leaves the 4 of "Caf\xE9". Every case must therefore be a
    // single CreateGroup with an unquoted name.
    EXPECT_EQ(IsAcceptableName(c.text.substr(13, c.text.size() - 15)), c.taken) << c.text;
  }
}

// The 255 characters take three bytes each, 765 in all, and still pass, so a limit counted in
// bytes would fail here. One more letter makes 256 characters and is refused.
TEST(NameRules, TheLengthCountsCharacters) {
  std::string east;
  for (int i = 0; i < 255; ++i) east += "\xE6\x9D\xB1";
  ScopedCodePage page(CodePage::Utf8);
  EXPECT_TRUE(IsAcceptableName(east));
  std::string why;
  EXPECT_FALSE(IsAcceptableName(east + "a", &why));
  EXPECT_EQ(why, "it is longer than 255 characters");
}

}  // namespace
