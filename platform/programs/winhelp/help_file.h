// A help file in memory and its parser. The format (README.md in this
// folder) is plain text, UTF-8 (Windows-1252 in files of the period): a
// "#HELP 1" first line, an optional
// "#TITLE", then topics, each opened by "#TOPIC <id> <title>", with
// paragraphs, bullet items and links written {id} or {id|shown text}.
//
//   HelpSpan, HelpParagraph, HelpTopic, HelpFile   the parsed file
//   HelpProblem                                    one finding, with its line
//   ParseHelpText                                  bytes -> file + findings
//   HelpTextInCodePage                             a file's bytes as the platform's text
//   LoadHelpFile                                   the same from a path
//   DescribeProblems                               findings as text lines
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/code_page.h"

// A run of text; a link when `target` names a topic id.
struct HelpSpan {
  std::string text;
  std::string target;
  bool IsLink() const { return !target.empty(); }
};

struct HelpParagraph {
  bool bullet = false;
  std::vector<HelpSpan> spans;
};

struct HelpTopic {
  std::string id;
  std::string title;
  int line = 0;  // of its #TOPIC line
  std::vector<HelpParagraph> paragraphs;
};

// The topic with the id "index" is the contents, where a viewer opens.
inline constexpr std::string_view kIndexTopicId = "index";

struct HelpFile {
  std::string title;  // from #TITLE; empty when the file has none
  std::vector<HelpTopic> topics;

  // The position of the topic with this id, or -1.
  int FindTopic(std::string_view id) const;
  int IndexTopic() const { return FindTopic(kIndexTopicId); }
};

// A fatal problem leaves no usable file; the others (a link to no topic)
// leave a file a viewer can show, with that link leading nowhere.
struct HelpProblem {
  int line = 0;  // 1-based; 0 for the file as a whole
  std::string message;
  bool fatal = true;
};

struct HelpParseResult {
  HelpFile file;
  std::vector<HelpProblem> problems;
  // No fatal problem.
  bool Usable() const;
};

// Files larger than this are refused unread (no help text comes near it).
inline constexpr std::size_t kMaxHelpFileBytes = 16u * 1024u * 1024u;

HelpParseResult ParseHelpText(std::string_view bytes);

// A help file's text in the code page `page`. A file that is valid UTF-8
// throughout is UTF-8 (what helpc writes); any other is Windows-1252 (a
// file of the period). Under Windows-1252 a character that set lacks
// becomes '?'.
std::string HelpTextInCodePage(std::string_view bytes, CodePage page);

// Reads and parses `path` (a file-system path), its text in the
// platform's code page. A file that cannot be read
// gives one fatal problem naming the cause.
HelpParseResult LoadHelpFile(const std::string& path);

// One line per problem: "line 12: link to no topic "x"".
std::string DescribeProblems(const std::vector<HelpProblem>& problems);
