#include "platform/programs/winhelp/help_file.h"

#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "platform/kernel/ansi_to_oem.h"
#include "platform/kernel/codepage1252.h"

namespace {

constexpr std::size_t kMaxIdLength = 32;

bool IsIdCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

// Blanks, "|" and braces are not id characters. That lets a #TOPIC line end its id at the first
// blank, and a link end its id at the bar or the closing brace.
bool IsValidId(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  for (char c : id)
    if (!IsIdCharacter(c)) return false;
  return true;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsBlank(std::string_view s) { return Trimmed(s).empty(); }

// Shared by Run and LoadHelpFile. The number comes from the limit itself, 16 * 1024 * 1024 / (1024
// * 1024) = 16, so the message follows a change of kMaxHelpFileBytes.
HelpProblem TooLarge() {
  return HelpProblem{0, "the file is larger than " + std::to_string(kMaxHelpFileBytes / (1024 * 1024)) +
                            " MB; no help file is that large", true};
}

// A link waiting for the check that its target exists.
struct PendingLink {
  // Positions instead of pointers: the vectors still grow while links are collected, and growth
  // would leave a pointer dangling.
  std::size_t topic, paragraph, span;
  int line;
};

class Parser {
 public:
  // Good for one call per Parser, because the result is moved out at the end. The bytes must stay
  // alive during the call, as topicIds_ holds views into them.
  HelpParseResult Run(std::string_view bytes) {
    if (bytes.size() > kMaxHelpFileBytes) {
      result_.problems.push_back(TooLarge());
      return std::move(result_);
    }
    if (bytes.find_first_not_of(" \t\r\n\x1a") == std::string_view::npos) {
      Fatal(0, "the file is empty");
      return std::move(result_);
    }
    std::size_t start = 0;
    int line = 0;
    // With "<=", bytes that end in a line feed give one more, empty line: "a\n" is read as "a" and
    // "". That line merely ends the paragraph.
    while (start <= bytes.size() && !stopped_) {
      std::size_t end = bytes.find('\n', start);
      if (end == std::string_view::npos) end = bytes.size();
      std::string_view text = bytes.substr(start, end - start);
      if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
      ++line;
      // The first line is judged before the search for NUL bytes, so binary data is reported as
      // not being a help file.
      if (line == 1) {
        FirstLine(text);
      } else if (text.find('\0') != std::string_view::npos) {
        Fatal(line, "a NUL byte: this is not a text file");
        break;
      } else {
        Line(line, text);
      }
      if (end == bytes.size()) break;
      start = end + 1;
    }
    if (!stopped_) Finish();
    return std::move(result_);
  }

 private:
  void Fatal(int line, std::string message) {
    result_.problems.push_back(HelpProblem{line, std::move(message), true});
  }

  void FirstLine(std::string_view text) {
    text = Trimmed(text);
    if (text == "#HELP 1") return;
    if (text.substr(0, 6) == "#HELP ")
      Fatal(1, "help file version " + std::string(Trimmed(text.substr(6))) + " is not known (this viewer reads version 1)");
    else
      Fatal(1, "not a help file: the first line must be \"#HELP 1\"");
    stopped_ = true;
  }

  void Line(int line, std::string_view text) {
    if (!text.empty() && text[0] == '#' && !(text.size() > 1 && text[1] == '#')) {
      // Must come before Directive. If a #TOPIC left inParagraph_ set, the next text line would
      // call Current() on a topic that has no paragraphs yet. A "#;" line ends the paragraph too.
      EndParagraph();
      Directive(line, text);
      return;
    }
    if (IsBlank(text)) {
      EndParagraph();
      return;
    }
    if (text[0] == '#') text.remove_prefix(1);  // "##" stands for a leading "#"
    if (result_.file.topics.empty()) {
      Fatal(line, "text before the first #TOPIC");
      stopped_ = true;
      return;
    }
    bool bullet = false;
    // A bullet starts a new item even without a blank line above it. The lines after it, having no
    // mark, continue the same item.
    if (text.size() >= 2 && text[0] == '*' && text[1] == ' ') {
      EndParagraph();
      bullet = true;
      text.remove_prefix(2);
    }
    HelpTopic& topic = result_.file.topics.back();
    if (!inParagraph_) {
      topic.paragraphs.push_back(HelpParagraph{bullet, {}});
      inParagraph_ = true;
    } else {
      // A line break inside a paragraph becomes one space: "first item" followed by "  continued"
      // gives "first item continued".
      AppendPlain(" ");
    }
    Spans(line, Trimmed(text));
  }

  void Directive(int line, std::string_view text) {
    const std::size_t space = text.find_first_of(" \t");
    const std::string_view name = text.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : Trimmed(text.substr(space));
    if (name.substr(0, 2) == "#;") return;  // a comment
    if (name == "#TITLE") {
      if (sawTitle_) return Fatal(line, "a second #TITLE");
      if (!result_.file.topics.empty()) return Fatal(line, "#TITLE after the first #TOPIC");
      if (rest.empty()) return Fatal(line, "#TITLE without a title");
      sawTitle_ = true;
      result_.file.title = std::string(rest);
      return;
    }
    if (name == "#TOPIC") {
      const std::size_t gap = rest.find_first_of(" \t");
      const std::string_view id = rest.substr(0, gap);
      const std::string_view title = gap == std::string_view::npos ? std::string_view() : Trimmed(rest.substr(gap));
      if (!IsValidId(id))
        return Fatal(line, "#TOPIC needs an id of 1 to 32 letters, digits, \"_\", \"-\" or \".\", then a title");
      if (title.empty()) return Fatal(line, "topic \"" + std::string(id) + "\" has no title");
      // The position is the topic count before the push below, so the two steps must keep this
      // order. A repeated id inserts nothing and adds no topic; the first one keeps its entry.
      if (!topicIds_.try_emplace(id, static_cast<int>(result_.file.topics.size())).second) return Fatal(line, "a second topic with the id \"" + std::string(id) + "\"");
      result_.file.topics.push_back(HelpTopic{std::string(id), std::string(title), line, {}});
      return;
    }
    if (name == "#HELP") return Fatal(line, "#HELP belongs on the first line only");
    Fatal(line, "unknown directive " + std::string(name));
  }

  void EndParagraph() { inParagraph_ = false; }

  HelpParagraph& Current() { return result_.file.topics.back().paragraphs.back(); }

  void AppendPlain(std::string_view text) {
    if (text.empty()) return;
    auto& spans = Current().spans;
    // Plain text joins the last span unless that is a link, so neighbouring pieces stay one span.
    // The early return above keeps empty spans from appearing between two adjacent links.
    if (spans.empty() || spans.back().IsLink()) spans.push_back(HelpSpan{});
    spans.back().text += text;
  }

  // Plain text with "{{" and "}}" for braces, and links {id} or {id|text}.
  void Spans(int line, std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      // Doubled braces are tested before links, so "{{id}}" comes out as the text "{id}". A single
      // "}" outside a link is kept as it stands.
      if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
        plain += c;
        ++i;
        continue;
      }
      if (c != '{') {
        plain += c == '\t' ? ' ' : c;
        continue;
      }
      const std::size_t close = text.find('}', i + 1);
      if (close == std::string_view::npos) return Fatal(line, "a link is not closed: \"{\" without \"}\" on its line");
      const std::string_view inside = text.substr(i + 1, close - i - 1);
      const std::size_t bar = inside.find('|');
      const std::string_view target = Trimmed(inside.substr(0, bar));
      const std::string_view shown = bar == std::string_view::npos ? std::string_view() : Trimmed(inside.substr(bar + 1));
      if (!IsValidId(target)) return Fatal(line, "a link needs a topic id: {id} or {id|text}");
      // The text gathered so far has to go in before the link, or it would appear behind it.
      AppendPlain(plain);
      plain.clear();
      HelpTopic& topic = result_.file.topics.back();
      Current().spans.push_back(HelpSpan{std::string(shown), std::string(target)});
      // Taken after the push, so that size() - 1 is the position of the new link span.
      links_.push_back(PendingLink{result_.file.topics.size() - 1, topic.paragraphs.size() - 1,
                                   Current().spans.size() - 1, line});
      i = close;
    }
    AppendPlain(plain);
  }

  void Finish() {
    HelpFile& file = result_.file;
    // After a fatal problem the topics may be incomplete, and checking links against them would
    // add misleading findings such as links to a topic that was refused.
    if (!result_.Usable()) return;
    if (file.topics.empty()) {
      Fatal(0, "the file has no topics");
      return;
    }
    if (!topicIds_.contains(kIndexTopicId)) Fatal(0, "no index topic: one topic must have the id \"index\"");
    // A link to no topic is reported but not fatal. A link without text of its own shows the title
    // of its topic: {seeds} becomes "Seeds and bulbs". If there is no such topic, it shows the id.
    for (const PendingLink& link : links_) {
      HelpSpan& span = file.topics[link.topic].paragraphs[link.paragraph].spans[link.span];
      const auto found = topicIds_.find(span.target);
      const int target = found == topicIds_.end() ? -1 : found->second;
      if (target < 0)
        result_.problems.push_back(HelpProblem{link.line, "link to no topic \"" + span.target + "\"", false});
      if (span.text.empty()) span.text = target >= 0 ? file.topics[static_cast<std::size_t>(target)].title : span.target;
    }
  }

  HelpParseResult result_;
  // Each topic's position by its id (a view into the parsed bytes), so that
  // a file of many topics and links is read in time proportional to it.
  std::unordered_map<std::string_view, int> topicIds_;
  std::vector<PendingLink> links_;
  bool inParagraph_ = false;
  bool sawTitle_ = false;
  bool stopped_ = false;
};

}  // namespace

int HelpFile::FindTopic(std::string_view id) const {
  for (std::size_t i = 0; i < topics.size(); ++i)
    if (topics[i].id == id) return static_cast<int>(i);
  return -1;
}

bool HelpParseResult::Usable() const {
  for (const HelpProblem& p : problems)
    if (p.fatal) return false;
  return true;
}

HelpParseResult ParseHelpText(std::string_view bytes) { return Parser().Run(bytes); }

HelpParseResult LoadHelpFile(const std::string& path) {
  HelpParseResult failed;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    failed.problems.push_back(HelpProblem{0, "the file cannot be found", true});
    return failed;
  }
  if (!std::filesystem::is_regular_file(path, error)) {
    failed.problems.push_back(HelpProblem{0, "this is not a file", true});
    return failed;
  }
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    failed.problems.push_back(HelpProblem{0, "the file cannot be opened (no permission to read it?)", true});
    return failed;
  }
  const std::streamoff size = in.tellg();
  if (size < 0) {
    failed.problems.push_back(HelpProblem{0, "the file cannot be read", true});
    return failed;
  }
  if (static_cast<std::size_t>(size) > kMaxHelpFileBytes) {
    failed.problems.push_back(TooLarge());
    return failed;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) {
    failed.problems.push_back(HelpProblem{0, "the file cannot be read", true});
    return failed;
  }
  return ParseHelpText(HelpTextInCodePage(bytes, PlatformCodePage()));
}

std::string HelpTextInCodePage(std::string_view bytes, CodePage page) {
  bool utf8 = true;
  for (std::size_t at = 0; at < bytes.size() && utf8;) utf8 = NextUtf8CodePoint(bytes, at) != kBrokenUtf8;
  if (utf8 == (page == CodePage::Utf8)) return std::string(bytes);
  return utf8 ? Cp1252FromUtf8(bytes, '?') : AnsiToOem(bytes, CodePage::Windows1252);
}

std::string DescribeProblems(const std::vector<HelpProblem>& problems) {
  std::string out;
  for (const HelpProblem& p : problems) {
    if (!out.empty()) out += "\n";
    if (p.line > 0) out += "line " + std::to_string(p.line) + ": ";
    out += p.message;
  }
  return out;
}
