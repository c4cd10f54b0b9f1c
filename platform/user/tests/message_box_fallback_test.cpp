// MessageBox before a dialog manager is installed: the box goes to stderr
// and the answer is the box type's default button, from the same table of
// buttons the dialog shows.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/testing.h"
#include "platform/user/message_box_buttons.h"
#include "platform/user/message_box_hook.h"
#include "platform/user/user.h"

namespace {

TEST(MessageBoxFallback, AnswersWithTheDefaultButtonAndSaysSoOnStderr) {
  const MessageBoxImplementation installed = SetMessageBoxImplementation(nullptr);
  const struct {
    UINT type;
    int answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
      {MB_YESNOCANCEL, IDYES},
      {MB_YESNO | MB_DEFBUTTON3, IDNO},  // fewer buttons: the last
      {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {0x000E, IDOK},  // an unknown type is a plain OK box
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(0, "Text", "Caption", c.type), c.answer) << std::hex << c.type;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "[Caption] Text (answered " + std::to_string(c.answer) + ")\n");
    EXPECT_TRUE(MessageBoxHasButton(c.type, c.answer));
  }
  EXPECT_EQ(MessageBoxButtons(MB_YESNOCANCEL).size(), 3u);
  EXPECT_STREQ(MessageBoxButtons(MB_YESNOCANCEL)[0].text, "&Yes");
  SetMessageBoxImplementation(installed);
}

// MessageBeep sounds the display's bell, once a call.
TEST(MessageBeep, RingsTheDisplaysBell) {
  HeadlessDisplay& display = ResetToHeadless();
  MessageBeep(0);
  MessageBeep(MB_ICONHAND);
  EXPECT_EQ(display.Bells(), 2);
}

}  // namespace
