// The usage text, the man page and the bash completion against the command
// table: every subcommand and every option of its arguments is named in
// each, so that a new row cannot go undocumented.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "quillet/command/command_table.h"
#include "quillet/command/command_usage.h"

namespace {

// A file that cannot be opened reads as an empty string, which the tests below catch with an
// assertion before they look anything up in it.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The options a row's arguments name ("--due" of "[DATE | --due | --all]").
std::vector<std::string> OptionsOf(const CommandRow& row) {
  std::vector<std::string> options;
  std::istringstream words(row.arguments);
  for (std::string word; words >> word;) {
    const std::size_t start = word.find("--");
    if (start == std::string::npos) continue;
    // The scan stops at the first character that is neither alphanumeric nor '-', so "--all]"
    // gives "--all". One option is taken per blank-separated word: "[DATE | --due | --all]" splits
    // into five words and yields two options.
    std::size_t end = start + 2;
    while (end < word.size() && (std::isalnum(static_cast<unsigned char>(word[end])) || word[end] == '-')) ++end;
    options.push_back(word.substr(start, end - start));
  }
  return options;
}

// The man page writes "-" as "\-".
std::string Roff(const std::string& text) {
  std::string escaped;
  for (char c : text) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
  return escaped;
}

// Gives the text from the heading that begins with `name` up to the next heading, or to the end of
// the page for the last one. A missing section gives an empty string, so the lookups in it fail
// and name what they missed.
std::string Section(const std::string& page, const std::string& name) {
  const std::size_t start = page.find(".SH " + name);
  if (start == std::string::npos) return "";
  const std::size_t end = page.find("\n.SH ", start + 1);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(CommandDocs, TheUsageTextNamesEveryRowWithItsArguments) {
  // 2027 fixes the printed range whatever the real date is: 2027 - 50 = 1977 and 2027 + 49 = 2076,
  // the years looked for below.
  const std::string usage = UsageText(2027);
  // Keeps the loop from passing on an empty or cut-down table.
  ASSERT_GE(CommandTable().size(), 6u);
  for (const CommandRow& row : CommandTable()) {
    // The newline and two blanks tie the match to the start of a usage line, and the blank at the
    // end makes the arguments match whole: "FILE" is not satisfied by "FILES".
    EXPECT_NE(usage.find("\n  " + std::string(row.name) + " " + row.arguments + " "), std::string::npos)
        << row.name << " in:\n" << usage;
  }
  for (const char* option : {"--help", "--version"}) EXPECT_NE(usage.find(option), std::string::npos) << option;
  EXPECT_NE(usage.find("(1977 to 2076)"), std::string::npos) << "the years of the century rule";
  EXPECT_NE(usage.find("Exit status: 0"), std::string::npos);
}

TEST(CommandDocs, TheManPageNamesEveryRowInItsSynopsisAndItsCommands) {
  const std::string page = FileText(QUILLET_SOURCE_DIR "/packaging/quillet.1");
  ASSERT_FALSE(page.empty());
  const std::string synopsis = Section(page, "SYNOPSIS");
  const std::string commands = Section(page, "COMMANDS");
  for (const CommandRow& row : CommandTable()) {
    const std::string name = row.name;
    // An entry: ".TP" and a line that begins with the name as a macro's word.
    const std::regex entry("\\.TP\\n\\.B[IR]? +\"?" + name + "[ \"\\n]");
    EXPECT_TRUE(std::regex_search(commands, entry)) << name << " has no entry under COMMANDS";
    // The word boundaries keep a name from being found inside a longer word.
    EXPECT_TRUE(std::regex_search(synopsis, std::regex("\\b" + name + "\\b"))) << name << " not in the SYNOPSIS";
    for (const std::string& option : OptionsOf(row)) {
      // The page is searched for the escaped form, "\-\-due" for "--due", so an option written
      // there with plain hyphens counts as missing.
      EXPECT_NE(synopsis.find(Roff(option)), std::string::npos) << option << " of " << name << " not in the SYNOPSIS";
      EXPECT_NE(commands.find(Roff(option)), std::string::npos) << option << " of " << name << " not under COMMANDS";
    }
  }
}

TEST(CommandDocs, TheBashCompletionOffersEveryRowAndItsOptions) {
  const std::string completion = FileText(QUILLET_SOURCE_DIR "/packaging/quillet.bash-completion");
  ASSERT_FALSE(completion.empty());
  // The words offered first.
  std::smatch first;
  // Captures the quoted list given to compgen. In this regex '.' does not match a line end, so the
  // compgen call has to stand on the line right after "then". The assertion stops the test before
  // an unmatched group is used.
  ASSERT_TRUE(std::regex_search(completion, first, std::regex("COMP_CWORD -eq 1 \\]\\]; then\\n.*compgen -W \"([^\"]*)\"")));
  // Blanks at both ends let the first and last words be found by the same " word " search as the
  // others, which also rules out a match on part of a word.
  const std::string words = " " + first[1].str() + " ";
  for (const std::string word : {"--help", "--version"}) EXPECT_NE(words.find(" " + word + " "), std::string::npos) << word;
  for (const CommandRow& row : CommandTable()) {
    const std::string name = row.name;
    EXPECT_NE(words.find(" " + name + " "), std::string::npos) << name << " is not offered as a first word";
    // Its own branch of the case (its arguments completed).
    EXPECT_TRUE(std::regex_search(completion, std::regex("\\n *([a-z]+ \\| )*" + name + "( \\| [a-z]+)*\\)")))
        << name << " has no branch in the case";
    for (const std::string& option : OptionsOf(row))
      EXPECT_NE(completion.find(option), std::string::npos) << option << " of " << name << " is not offered";
  }
}

}  // namespace
