// An edit read and changed through its ATK text interfaces, as a screen
// reader's client does: insertion and deletion with any offsets and
// lengths the client sends, and a password field that never gives away
// its characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/accessibility/accessibility_loader.h"
#include "platform/accessibility/bridge.h"
#include "platform/testing/parent_window.h"
#include "platform/testing/scoped_code_page.h"
#include "platform/testing/testing.h"

namespace {

using a11y::NodeRef;

std::string TextOfField(HWND hwnd) {
  char text[64] = {};
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

std::string AtkTextOf(AtkObject* object) {
  gchar* text = atk_text_get_text(ATK_TEXT(object), 0, -1);
  std::string s = text ? text : "";
  g_free(text);
  return s;
}

class EditableTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToHeadless();
    top = MakeParent(400, 300);
    edit = MakeChild("EDIT", "Anna", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 20, top, 1);
    password = MakeChild("EDIT", "s\xC3\xAB" "cret", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD, 10,
                         40, 200, 20, top, 2);
    PumpMessages();
  }

  ScopedCodePage page_{CodePage::Utf8};
  AccessibilityHost host = PlatformAccessibilityHost("notes");
  HWND top = 0, edit = 0, password = 0;
};

// The length is in bytes, as ATK gives it; a client may send one longer
// than its string, or one that ends inside a character.
TEST_F(EditableTextTest, InsertTakesNoMoreThanTheStringAndOnlyWholeCharacters) {
  struct Case {
    const char* what;
    std::string bytes;  // the client's buffer, NULs and all
    gint length;
    gint position;
    std::string text;
    gint positionAfter;
  };
  const Case cases[] = {
      {"a length past the string's end", std::string("xy\0ZZZZ", 7), 5, 0, "xyAnna", 2},
      {"a length that ends inside a character", "Zo\xC3\xAB", 3, 0, "ZoAnna", 2},
      {"a length that ends inside the first character", "\xC3\xAB", 1, 2, "Anna", 2},
      {"-1: the whole string", "Zo\xC3\xAB", -1, 4, "AnnaZo\xC3\xAB", 7},
      {"a length shorter than the string", "xyz", 2, 2, "Anxyna", 4},
      {"a position past the end", "!", 1, 99, "Anna!", 5},
  };
  a11y::Bridge bridge(host);
  AtkObject* field = bridge.ObjectFor(NodeRef::Window(edit));
  ASSERT_TRUE(field && ATK_IS_EDITABLE_TEXT(field));
  for (const Case& c : cases) {
    SetWindowText(edit, "Anna");
    gint position = c.position;
    atk_editable_text_insert_text(ATK_EDITABLE_TEXT(field), c.bytes.c_str(), c.length, &position);
    EXPECT_EQ(TextOfField(edit), c.text) << c.what;
    EXPECT_EQ(position, c.positionAfter) << c.what;
  }
}

// Offsets are characters; an end of -1 or past the text is its end, and a
// range given backwards is the same range.
TEST_F(EditableTextTest, DeleteRemovesTheRangeOnceWhateverOrderOrBounds) {
  struct Case {
    gint start, end;
    std::string text;
  };
  const Case cases[] = {
      {1, 3, "adef"}, {2, -1, "ab"}, {4, 2, "abef"}, {-5, 2, "cdef"},
      {3, 99, "abc"}, {0, -1, ""},   {3, 3, "abcdef"}, {99, 1, "a"},
  };
  a11y::Bridge bridge(host);
  AtkObject* field = bridge.ObjectFor(NodeRef::Window(edit));
  ASSERT_TRUE(field && ATK_IS_EDITABLE_TEXT(field));
  for (const Case& c : cases) {
    SetWindowText(edit, "abcdef");
    atk_editable_text_delete_text(ATK_EDITABLE_TEXT(field), c.start, c.end);
    EXPECT_EQ(TextOfField(edit), c.text) << "delete " << c.start << ", " << c.end << " of abcdef";
  }
}

void RecordInsert(AtkText*, gint, gint, gchar* text, gpointer data) {
  static_cast<std::vector<std::string>*>(data)->push_back(text ? text : "");
}

TEST_F(EditableTextTest, APasswordIsReadAsOneMarkForEachCharacter) {
  a11y::Bridge bridge(host);
  AtkObject* field = bridge.ObjectFor(NodeRef::Window(password));
  ASSERT_TRUE(field && ATK_IS_TEXT(field));
  EXPECT_EQ(atk_object_get_role(field), ATK_ROLE_PASSWORD_TEXT);
  EXPECT_EQ(bridge.Model().Text(NodeRef::Window(password)), "******");
  EXPECT_EQ(AtkTextOf(field), "******");
  EXPECT_EQ(atk_text_get_character_count(ATK_TEXT(field)), 6);
  EXPECT_EQ(atk_text_get_character_at_offset(ATK_TEXT(field), 1), static_cast<gunichar>('*'));
  gint start = 0, end = 0;
  gchar* word = atk_text_get_string_at_offset(ATK_TEXT(field), 0, ATK_TEXT_GRANULARITY_LINE, &start, &end);
  EXPECT_STREQ(word, "******");
  g_free(word);

  // What a change tells carries the marks too.
  std::vector<std::string> inserted;
  g_signal_connect(field, "text-insert", G_CALLBACK(RecordInsert), &inserted);
  SetWindowText(password, "hunter2");
  bridge.OnWinEvent(EVENT_OBJECT_VALUECHANGE, password, 0);
  bridge.Flush();
  ASSERT_FALSE(inserted.empty());
  EXPECT_EQ(inserted.back(), "*******");

  // An edit made through the interface changes the password itself.
  gint position = 6;
  atk_editable_text_insert_text(ATK_EDITABLE_TEXT(field), "!", 1, &position);
  EXPECT_EQ(TextOfField(password), "hunter!2");
  atk_editable_text_delete_text(ATK_EDITABLE_TEXT(field), 0, 1);
  EXPECT_EQ(TextOfField(password), "unter!2");

  // An ordinary edit is read as it is.
  EXPECT_EQ(AtkTextOf(bridge.ObjectFor(NodeRef::Window(edit))), "Anna");
}

}  // namespace
