// quillet.hlp says what the reminder does: every key, button and menu item
// it names is the program's own, every message is described with its exact
// text and title, the file names and limits are those the programs use,
// and every topic can be reached from the contents.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "installer/install_entries.h"
#include "installer/install_texts.h"
#include "installer/source_files.h"
#include "quillet/window/main_window_layout.h"
#include "quillet/window/reminder_texts.h"
#include "platform/programs/winhelp/help_file.h"
#include "platform/programs/winhelp/viewer_texts.h"
#include "quillet/resources/quillet_resources.h"
#include "quillet/store/data_file.h"
#include "quillet/store/todo_item.h"
#include "quillet/store/todo_store.h"

namespace {

// The file is parsed on the first call and the result is shared by the tests here. Problems are
// kept in the result rather than reported, so a test that depends on a sound file has to look at
// them itself.
const HelpParseResult& Help() {
  static const HelpParseResult help = LoadHelpFile(QUILLET_HLP_PATH);
  return help;
}

// Joins the spans, so that a phrase partly inside a link can still be found as one piece of text.
std::string ParagraphText(const HelpParagraph& p) {
  std::string s;
  for (const HelpSpan& span : p.spans) s += span.text;
  return s;
}

// An unknown topic is recorded as a failure and yields an empty list, so the calling test goes on
// and may report more failures.
std::vector<std::string> Paragraphs(const std::string& topicId) {
  std::vector<std::string> out;
  const int t = Help().file.FindTopic(topicId);
  EXPECT_GE(t, 0) << "no topic " << topicId;
  // Must come before the cast below, which would turn a negative index into a huge one.
  if (t < 0) return out;
  for (const HelpParagraph& p : Help().file.topics[static_cast<std::size_t>(t)].paragraphs)
    out.push_back(ParagraphText(p));
  return out;
}

// Ends each paragraph with a line break. Searches can thus tie a text to the start of a paragraph
// by putting a line break before it, though the first paragraph has none in front.
std::string TopicText(const std::string& topicId) {
  std::string s;
  for (const std::string& p : Paragraphs(topicId)) s += p + "\n";
  return s;
}

std::string WholeHelp() {
  std::string s;
  for (const HelpTopic& t : Help().file.topics) s += t.title + "\n" + TopicText(t.id);
  return s;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Menu texts mark their access key with an ampersand, which the help does not print: "E&xit"
// becomes "Exit".
std::string WithoutAmpersand(const std::string& text) {
  std::string s;
  for (char c : text)
    if (c != '&') s += c;
  return s;
}

struct MenuCommand {
  std::string menu, item;
};

// The menu item of a command, by the menu's and the item's shown names.
bool FindMenuCommand(WORD command, MenuCommand* found) {
  // Separators are skipped so that their id cannot pass for a command. The first match wins, and
  // the output is written only on success.
  for (const MenuItemResource& popup : kMainMenu)
    for (const MenuItemResource& item : popup.items)
      if (!(item.flags & MF_SEPARATOR) && item.id == command) {
        *found = MenuCommand{WithoutAmpersand(popup.text), WithoutAmpersand(item.text)};
        return true;
      }
  return false;
}

// The place's id must belong to a command of the table, since the looked-up entry is used without
// a null check.
std::string ButtonCaption(const ButtonPlace& place) { return FindReminderCommand(place.Id)->ButtonText; }

// Works for function keys only, whose codes are consecutive: VK_F9 - VK_F1 + 1 is 9, giving "F9".
std::string KeyName(WORD virtualKey) { return "F" + std::to_string(virtualKey - VK_F1 + 1); }

TEST(QuilletHelp, IsAProblemFreeHelpFileWhoseTopicsAllHangOffTheContents) {
  // Stops here on a faulty file, because the walk below uses FindTopic's result as an index
  // without a check and so needs each link target to exist.
  ASSERT_TRUE(Help().problems.empty()) << DescribeProblems(Help().problems);
  const HelpFile& file = Help().file;
  EXPECT_EQ(file.title, "Quillet Help");
  // Walks the links from the contents topic. A target is queued only when its insertion into this
  // set is new, so topics that link to each other do not keep the loop going.
  std::set<std::string> reached{"index"};
  std::vector<std::string> todo{"index"};
  while (!todo.empty()) {
    const std::string id = todo.back();
    todo.pop_back();
    for (const HelpParagraph& p : file.topics[static_cast<std::size_t>(file.FindTopic(id))].paragraphs)
      for (const HelpSpan& span : p.spans)
        if (span.IsLink() && reached.insert(span.target).second) todo.push_back(span.target);
  }
  // Whatever the walk did not meet is a topic that no chain of links from the contents leads to.
  for (const HelpTopic& t : file.topics) EXPECT_TRUE(reached.count(t.id)) << t.id << " cannot be reached";
}

// Takes the program's tables as the truth and looks for each key in the help; the next test goes
// the other way, from the help to the tables.
TEST(QuilletHelp, EachFunctionKeyWithItsButtonAndMenuItem) {
  ASSERT_FALSE(kQuickKeys.empty());
  const std::vector<std::string> commands = Paragraphs("commands");
  for (const ACCEL& key : kQuickKeys) {
    const ButtonPlace* button = nullptr;
    for (const ButtonPlace& b : kButtonPlaces)
      if (b.Id == key.cmd) button = &b;
    // Fatal, as the pointer is dereferenced on the next line; a key whose command has no button
    // ends the test.
    ASSERT_NE(button, nullptr) << key.cmd;
    const std::string caption = ButtonCaption(*button);
    MenuCommand menu;
    ASSERT_TRUE(FindMenuCommand(key.cmd, &menu)) << key.cmd;
    const std::string name = KeyName(key.key);
    int found = 0;
    for (const std::string& p : commands) {
      // A search from position 0 is a prefix test. The comma keeps "F1" from matching a line about
      // "F10".
      if (p.rfind(name + ",", 0) != 0) continue;
      ++found;
      EXPECT_NE(p.find("the button " + Quoted(caption)), std::string::npos) << p;
      EXPECT_NE(p.find(menu.menu + ", " + menu.item), std::string::npos) << p;
    }
    // Counting catches a key described twice as well as one left out.
    EXPECT_EQ(found, 1) << "one line of the commands topic for " << name;
  }
  MenuCommand exit;
  // Exit is looked up by itself and only its menu path is required, with no key or button.
  ASSERT_TRUE(FindMenuCommand(CM_EXIT, &exit));
  EXPECT_NE(TopicText("commands").find(exit.menu + ", " + exit.item), std::string::npos);
}

TEST(QuilletHelp, NamesNoKeyButtonOrMenuItemTheProgramLacks) {
  // The regex iterators below point into this string, so it has to be a named variable that
  // outlives the loops.
  const std::string help = WholeHelp();
  std::set<std::string> keys{"F4"};  // Alt+F4 closes any window
  for (const ACCEL& key : kQuickKeys) keys.insert(KeyName(key.key));
  const std::regex functionKey("\\bF[0-9]+\\b");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), functionKey); it != std::sregex_iterator(); ++it)
    EXPECT_TRUE(keys.count(it->str())) << it->str();

  std::set<std::string> captions;
  for (const ButtonPlace& b : kButtonPlaces) captions.insert(ButtonCaption(b));
  // The capture group leaves out the quotation marks, so that it can be compared with the bare
  // caption.
  const std::regex quotedButton("\"(F[0-9][^\"]*)\"");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), quotedButton); it != std::sregex_iterator(); ++it)
    EXPECT_TRUE(captions.count((*it)[1].str())) << (*it)[1].str();
  // "F1 Help to F9 Del" names the first and the last button unquoted.
  const std::string firstToLast =
      ButtonCaption(kButtonPlaces[0]) + " to " + ButtonCaption(kButtonPlaces[std::size(kButtonPlaces) - 1]);
  EXPECT_NE(help.find(firstToLast), std::string::npos);

  // Pairs are stored in the form the help uses, menu, comma, item, so an item named under the
  // wrong menu fails too.
  std::set<std::string> items;
  for (const MenuItemResource& popup : kMainMenu)
    for (const MenuItemResource& item : popup.items)
      items.insert(WithoutAmpersand(popup.text) + ", " + WithoutAmpersand(item.text));
  // Takes as many capitalised words as follow one another. A capitalised word written directly
  // after an item's name in the help would count as part of the name and fail the test.
  const std::regex menuItem("\\b(Main|Help), ([A-Z][a-z]+( [A-Z][a-z]+)*)");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), menuItem); it != std::sregex_iterator(); ++it)
    EXPECT_TRUE(items.count(it->str())) << it->str();
}

// An empty caption means that no title is demanded for this message.
struct Message {
  std::string text;  // as quoted in the help (a fixed beginning where the program adds more)
  std::string caption;
};

// The list is kept by hand and used in both directions: a message added here must be described in
// the help, and one quoted at the start of a paragraph of the messages topic must be listed here.
std::vector<Message> EveryMessage() {
  namespace it = install_texts;
  namespace vt = viewer_texts;
  // For texts that the program continues with a quoted name: a text ending in a blank and an
  // opening quotation mark is cut back to its last word, which is how the help quotes it.
  auto trimmed = [](std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '"')) s.pop_back();
    return s;
  };
  return {
      {texts::kNoItemToEditText, texts::kNoItemToEditCaption},
      {texts::kNoItemToDeleteText, texts::kNoItemToDeleteCaption},
      {texts::kInvalidDateText, texts::kInvalidDateCaption},
      {texts::kStoreFullText, texts::kStoreFullCaption},
      {texts::kNoTimersText, texts::kNoTimersCaption},
      // The platform's run-time error report and application error box.
      {"Run-time error N.", "Error"},
      {"Error code = -5. Continue?", "Application Error"},
      {it::kSourceFileError, it::kFileErrorCaption},
      {it::kDestinationFileError, it::kFileErrorCaption},
      {it::kDirectoryErrorPrefix, it::kDirectoryErrorCaption},
      {it::kNoProgramManager, it::kErrorCaption},
      {it::kInstallationComplete, it::kCompleteCaption},
      {it::kGroupNotCreated, it::kErrorCaption},
      {it::kDirectoryRefused, it::kWindowTitle},
      {it::kGroupRefused, it::kWindowTitle},
      {trimmed(vt::kCannotShowFile), ""},
      {trimmed(vt::kLinkLeadsTo), ""},
  };
}

TEST(QuilletHelp, EveryMessageWithItsExactTextAndTitle) {
  const std::vector<std::string> paragraphs = Paragraphs("messages");
  for (const Message& m : EveryMessage()) {
    int found = 0;
    for (const std::string& p : paragraphs) {
      // The closing quotation mark is part of the prefix, so a longer message with the same
      // beginning is not counted.
      if (p.rfind(Quoted(m.text), 0) != 0) continue;
      ++found;
      if (!m.caption.empty()) {
        EXPECT_NE(p.find("(title " + Quoted(m.caption) + ")"), std::string::npos) << p;
      }
    }
    EXPECT_EQ(found, 1) << "one line of the messages topic for " << m.text;
  }
  EXPECT_NE(TopicText("messages").find("(title " + Quoted(viewer_texts::kBoxCaption) + ")"), std::string::npos);
  // Skips three characters by pointer arithmetic, so the text must start with exactly those three;
  // what remains must not be empty, or pop_back has nothing to remove.
  std::string notInFile = viewer_texts::kLinkNotInFile + 3;  // after the closing quote, the comma and the blank
  notInFile.pop_back();                                      // the full stop
  EXPECT_NE(TopicText("messages").find(Quoted(notInFile)), std::string::npos);
}

TEST(QuilletHelp, QuotesNoMessageOrTitleThatNoProgramShows) {
  std::set<std::string> texts, captions{viewer_texts::kBoxCaption};
  for (const Message& m : EveryMessage()) {
    texts.insert(m.text);
    if (!m.caption.empty()) captions.insert(m.caption);
  }
  for (const std::string& p : Paragraphs("messages")) {
    // Paragraphs that do not open with a quotation mark are taken as explanation, not as a
    // message.
    if (p.empty() || p[0] != '"') continue;
    // The title marker starts at the message's closing quotation mark, so a message may itself
    // hold quotation marks. Without a title the second quotation mark ends the text.
    const std::size_t title = p.rfind("\" (title \"");
    const std::size_t end = title != std::string::npos ? title : p.find('"', 1);
    // In "Abc" (title "T") the marker is at 4, and substr(1, 3) gives Abc.
    EXPECT_TRUE(texts.count(p.substr(1, end - 1))) << p;
  }
  const std::string help = WholeHelp();
  // Titles are checked in the whole help, not just in the messages topic.
  const std::regex titled("\\(title \"([^\"]*)\"\\)");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), titled); it != std::sregex_iterator(); ++it)
    EXPECT_TRUE(captions.count((*it)[1].str())) << (*it)[1].str();
}

TEST(QuilletHelp, WindowDialogAndInstallerTextsAreTheProgramsOwn) {
  const std::string window = TopicText("window");
  for (const char* text : {texts::kMainWindowTitle, texts::kSelectedMonthTitle, texts::kNextMonthTitle})
    EXPECT_NE(window.find(Quoted(text)), std::string::npos) << text;
  const std::string dialog = TopicText("dialog");
  for (const char* text : {texts::kAddTitle, texts::kAddPrompt, texts::kEditTitle, texts::kEditPrompt,
                           texts::kDeleteTitle, texts::kDeletePrompt})
    EXPECT_NE(dialog.find(Quoted(text)), std::string::npos) << text;
  const std::string install = TopicText("install");
  EXPECT_NE(install.find(Quoted(install_texts::kWindowTitle)), std::string::npos);
  // The line break before the label requires it to open a paragraph, so a mention in running text
  // does not count.
  for (const char* text : {install_texts::kDirectoryLabel, install_texts::kGroupLabel})
    EXPECT_NE(install.find(std::string("\n") + text + ": "), std::string::npos) << "an item for the entry " << text;
  // The word after the default ties the match to the sentence that states it as the default.
  EXPECT_NE(install.find(std::string(install_texts::kDefaultDirectory) + " unless"), std::string::npos);
  EXPECT_NE(install.find(std::string(install_texts::kDefaultGroup) + " unless"), std::string::npos);
  EXPECT_NE(install.find(Quoted(std::string("100") + install_texts::kProgressSuffix)), std::string::npos);
  EXPECT_NE(install.find(Quoted(install_texts::kItemCaption)), std::string::npos);
}

TEST(QuilletHelp, FileNamesAndLimitsAreThoseTheProgramsUse) {
  const std::string datafile = TopicText("datafile");
  const std::string title = Help().file.topics[static_cast<std::size_t>(Help().file.FindTopic("datafile"))].title;
  EXPECT_NE(title.find(kDataFileName), std::string::npos);
  EXPECT_NE(title.find(kBackupFileName), std::string::npos);
  const std::string install = TopicText("install");
  for (const SourceFile& f : kSourceFiles) EXPECT_NE(install.find(f.name), std::string::npos) << f.name;

  // The names the help may mention. The pattern below looks only at four extensions, so a file
  // name with another one goes unchecked.
  std::set<std::string> names{kDataFileName, kBackupFileName, texts::kHelpFile, "install.exe"};
  for (const SourceFile& f : kSourceFiles) names.insert(f.name);
  const std::string help = WholeHelp();
  const std::regex fileName("\\b[A-Za-z0-9_]+\\.(db|bk|hlp|exe)\\b");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), fileName); it != std::sregex_iterator(); ++it)
    EXPECT_TRUE(names.count(it->str())) << it->str();

  // The limits are computed from the program's constants, so changing a constant fails the test
  // until the help is changed too. A room of 80, say, would leave 71 characters for the text.
  const int textLimit = static_cast<int>(kTodoItemRoom) - 9;  // after "MM/DD/YY" and the blank
  EXPECT_NE(TopicText("dialog").find("up to " + std::to_string(textLimit) + " characters"), std::string::npos);
  EXPECT_NE(TopicText("messages").find("keeps " + std::to_string(kStoreCapacity) + " items"), std::string::npos);
  // Here the full room is quoted, without the 9 taken off, because a line of the data file
  // includes the date.
  EXPECT_NE(datafile.find("at most " + std::to_string(kStoreCapacity) + " lines, and at most " +
                          std::to_string(kTodoItemRoom) + " characters"),
            std::string::npos);
  EXPECT_NE(install.find("at most " + std::to_string(kDirectoryLimit) + " characters"), std::string::npos);
  EXPECT_NE(install.find("at most " + std::to_string(kGroupLimit) + " characters"), std::string::npos);
}

// A user of the packaged reminder finds in the install topic how to start
// it and where it keeps the items: the data folder, the setting and the
// installer's command of the package's own manual page.
TEST(QuilletHelp, TheInstallTopicTellsWhereThePackagedReminderKeepsItsData) {
  std::ifstream page(QUILLET_MANUAL_PAGE);
  std::string line, dataFolder;
  std::set<std::string> variables;
  while (std::getline(page, line)) {
    if (line.starts_with(".I ") && line.ends_with("/todo.db")) dataFolder = line.substr(3, line.size() - 3 - 8);
    // A variable is demanded of the help only if the manual page names it in a .B line.
    if (line.starts_with(".B ") && line.find("QUILLET_DIR") != std::string::npos) variables.insert("QUILLET_DIR");
    if (line.starts_with(".B ") && line.find("XDG_DATA_HOME") != std::string::npos) variables.insert("XDG_DATA_HOME");
  }
  // Also stops the test when the page cannot be opened, as no line is read then. An empty folder
  // would be found in any text, and the check below would prove nothing.
  ASSERT_FALSE(dataFolder.empty()) << "the manual page names no data file";
  const std::string install = TopicText("install");
  EXPECT_NE(install.find(dataFolder), std::string::npos) << dataFolder;
  for (const std::string& variable : variables) EXPECT_NE(install.find(variable), std::string::npos) << variable;
  EXPECT_NE(install.find("quillet-install"), std::string::npos);
  EXPECT_NE(install.find("type quillet in a terminal"), std::string::npos);
}

}  // namespace
