// The hello program on a headless display, run through the platform's own
// start (RunProgram) the way its main() runs it: words typed and added
// join the list in sorted order, the edit empties, an empty edit adds
// nothing, and closing the window ends the program with 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/script.h"
#include "platform/testing/testing.h"
#include "platform/user/program_start.h"

namespace {

struct HelloWindows {
  HWND main = 0, word = 0, add = 0, words = 0;
};

HelloWindows FindHello() {
  HelloWindows found;
  for (const WindowInfo& w : WindowTree()) {
    if (w.depth == 0 && w.text == "Hello") found.main = w.hwnd;
    if (w.depth == 1 && w.className == "EDIT") found.word = w.hwnd;
    if (w.depth == 1 && w.className == "BUTTON" && w.text == "&Add") found.add = w.hwnd;
    if (w.depth == 1 && w.className == "LISTBOX") found.words = w.hwnd;
  }
  return found;
}

std::vector<std::string> Rows(HWND list) {
  std::vector<std::string> rows;
  const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[64] = {};
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), PtrToLParam(text));
    rows.push_back(text);
  }
  return rows;
}

std::string TextOf(HWND hwnd) {
  char text[64] = {};
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

TEST(Hello, AddedWordsJoinTheSortedListAndClosingEndsTheProgram) {
  HeadlessDisplay& display = ResetToHeadless();
  HelloWindows hello;
  std::vector<std::string> rowsAfterEmptyAdd, rowsAtEnd;
  std::string wordAfterAdd;
  HWND focusAtStart = 0;
  const std::string shot = std::string(SCREENSHOT_DIR) + "/hello.png";
  std::filesystem::create_directories(SCREENSHOT_DIR);
  std::string shotError;
  bool saved = false;

  auto script = std::make_unique<Script>(display);
  (*script)
      .Then([&] {
        hello = FindHello();
        focusAtStart = GetFocus();
        TypeText("pear");
      })
      .Then([&] { ClickClient(hello.add, 10, 10); })
      .Then([&] {
        wordAfterAdd = TextOf(hello.word);
        ClickClient(hello.add, 10, 10);  // nothing typed: nothing added
      })
      .Then([&] {
        rowsAfterEmptyAdd = Rows(hello.words);
        ClickClient(hello.word, 5, 5);
        TypeText("apple");
      })
      .Then([&] { ClickClient(hello.add, 10, 10); })
      .Then([&] {
        rowsAtEnd = Rows(hello.words);
        FlushDisplay();
        saved = SaveWindowPng(hello.main, shot, &shotError);
        PostMessage(hello.main, WM_CLOSE, 0, 0);
      });

  ProgramStartOptions options;
  options.moduleName = "hello";
  options.keepCurrentDisplay = true;
  options.showCommand = SW_SHOWNORMAL;
  EXPECT_EQ(RunProgram(&WinMain, options), 0);
  EXPECT_TRUE(script->Finished());

  ASSERT_NE(hello.main, 0);
  ASSERT_NE(hello.word, 0);
  ASSERT_NE(hello.add, 0);
  ASSERT_NE(hello.words, 0);
  EXPECT_EQ(focusAtStart, hello.word) << "typing goes to the edit from the start";
  EXPECT_EQ(wordAfterAdd, "");
  EXPECT_EQ(rowsAfterEmptyAdd, std::vector<std::string>{"pear"});
  EXPECT_EQ(rowsAtEnd, (std::vector<std::string>{"apple", "pear"}));
  EXPECT_FALSE(IsWindow(hello.main));
  EXPECT_TRUE(saved) << shotError;
  script.reset();  // it unhooks itself from the display, so before the display goes
  ResetToHeadless();
}

}  // namespace
