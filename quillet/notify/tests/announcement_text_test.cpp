/*
 * Checks how due items become the summary and body of a notification. Stored items with a YY/MM/DD
 * date go in, and rows with MM/DD/YY dates come out in UTF-8, at most five of them, followed by a
 * count of the rest. The second test sets the code page before each conversion, since the same
 * item bytes can mean different characters under each page.
 */
#include "quillet/notify/announcement_text.h"

#include <gtest/gtest.h>

#include "platform/testing/scoped_code_page.h"

namespace {

TEST(AnnouncementText, SummaryRowsAndMore) {
  struct Case {
    std::vector<std::string> items;
    bool markup;
    const char* summary;
    std::string body;
  };
  // The five rows that every longer list is cut to. Six items add "and 1 more" and eight add "and
  // 3 more", while the summary still counts them all.
  const std::string kFive = "03/01/26 - 1\n03/02/26 - 2\n03/03/26 - 3\n03/04/26 - 4\n03/05/26 - 5";
  const Case cases[] = {
      {{"26/03/14 One"}, false, "1 item due", "03/14/26 - One"},
      {{"26/03/14 a", "26/03/14 b"}, false, "2 items due", "03/14/26 - a\n03/14/26 - b"},
      {{"26/03/01 1", "26/03/02 2", "26/03/03 3", "26/03/04 4", "26/03/05 5"}, false, "5 items due", kFive},
      {{"26/03/01 1", "26/03/02 2", "26/03/03 3", "26/03/04 4", "26/03/05 5", "26/03/06 6"}, false, "6 items due",
       kFive + std::string("\nand 1 more")},
      {{"26/03/01 1", "26/03/02 2", "26/03/03 3", "26/03/04 4", "26/03/05 5", "26/03/06 6", "26/03/07 7", "x"},
       false, "8 items due", kFive + std::string("\nand 3 more")},
      {{"26/03/14 <b>x</b> & y"}, true, "1 item due", "03/14/26 - &lt;b&gt;x&lt;/b&gt; &amp; y"},
      {{"26/03/14 <b>x</b> & y"}, false, "1 item due", "03/14/26 - <b>x</b> & y"},
      // Windows-1252 to UTF-8; control and unassigned bytes as '?'.
      {{"26/03/14 Caf\xe9 \x80 \x81\t\x7f"}, false, "1 item due", "03/14/26 - Caf\xc3\xa9 \xe2\x82\xac ??\?"},
  };
  for (const Case& c : cases) {
    // With markup on, the characters <, > and & of an item are escaped so that they show as text;
    // with it off they pass unchanged.
    const AnnouncementText text = AnnouncementOf(c.items, c.markup);
    EXPECT_EQ(text.summary, c.summary) << c.items.front();
    EXPECT_EQ(text.body, c.body) << c.items.front();
  }
}

TEST(AnnouncementText, RowsCarryTheFilesTextInEitherCodePage) {
  struct Case {
    CodePage page;
    std::string item;
    std::string body;
  };
  // CE A9 is one Greek letter under UTF-8 and stays as it is, but two characters under
  // Windows-1252, giving C3 8E C2 A9. The literal with C2 85 is split before its b, which would
  // otherwise be read as another digit of the hex escape.
  const Case cases[] = {
      {CodePage::Utf8, "26/03/14 \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xD0\x9F\xD1\x80\xD0\xB8",
       "03/14/26 - \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xD0\x9F\xD1\x80\xD0\xB8"},
      {CodePage::Utf8, "26/03/14 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x8E\x82", "03/14/26 - \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x8E\x82"},
      // A C1 control character is a control too; a stray byte its 1252 character.
      {CodePage::Utf8, "26/03/14 a\xC2\x85" "b\xE9", "03/14/26 - a?b\xC3\xA9"},
      // Under Windows-1252 each byte is a character of that set.
      {CodePage::Windows1252, "26/03/14 \xCE\xA9", "03/14/26 - \xC3\x8E\xC2\xA9"},
  };
  for (const Case& c : cases) {
    ScopedCodePage page(c.page);
    EXPECT_EQ(AnnouncementOf({c.item}, false).body, c.body) << c.item;
  }
}

}  // namespace
