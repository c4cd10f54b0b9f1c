/*
 * Checks message boxes end to end on a headless display: the button that a key or click chooses,
 * the state of the owner window, and what is drawn. MessageBox returns only once the box is
 * answered, so each test queues its input as Script steps and then makes the blocking call. The
 * steps find the box through GetActiveWindow, note what they see in the test's locals and dismiss
 * it; the expectations that follow the call read those locals. The last test runs in a child
 * process, because the code it calls exits.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/code_page.h"
#include "platform/kernel/runtime_error.h"
#include "platform/testing/scoped_code_page.h"
#include "platform/testing/ui_test_support.h"
#include "platform/user/dialogs/dialogs.h"

using namespace uitest;

namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display = &ResetToHeadless();
    owner = MakeParent(640, 480);
  }
  // Runs a box and answers it with `keys` pressed one idle step apart.
  int Answer(HWND boxOwner, UINT type, std::vector<UINT> keys, HWND* box = nullptr) {
    // The script has to exist before MessageBox is entered and stay alive until it returns, since
    // its steps run inside that call.
    Script script(*display);
    for (UINT key : keys)
      script.Then([key, box] {
        if (box && !*box) *box = GetActiveWindow();
        PressKey(key);
      });
    return MessageBox(boxOwner, "Text of the box", "Caption", type);
  }
  HeadlessDisplay* display = nullptr;
  HWND owner = 0;
};

struct KeyCase {
  UINT type;
  std::vector<UINT> keys;
  int expected;
};

TEST_F(MessageBoxTest, ButtonsKeysAndResults) {
  // MB_DEFBUTTON2 moves the default from OK to Cancel, so Enter yields IDCANCEL; Tab followed by
  // Enter gets there by moving the focus instead.
  const KeyCase cases[] = {
      {MB_OK, {VK_RETURN}, IDOK},
      {MB_OK, {VK_ESCAPE}, IDOK},
      {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
      {MB_OKCANCEL, {VK_RETURN}, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDCANCEL},
      {MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
      {MB_YESNO, {VK_RETURN}, IDYES},
      {MB_YESNO, {'N'}, IDNO},
      {MB_YESNO, {VK_ESCAPE, 'Y'}, IDYES},  // Escape cannot dismiss a Yes/No box
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {VK_RETURN}, IDCANCEL},
      {MB_RETRYCANCEL, {'R'}, IDRETRY},
      {MB_ABORTRETRYIGNORE, {'I'}, IDIGNORE},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(Answer(owner, c.type, c.keys), c.expected) << "type " << c.type;
    // Checked per case because the cases share one owner, and a box that left it disabled would
    // pass that state on.
    EXPECT_TRUE(IsWindowEnabled(owner));
  }
}

TEST_F(MessageBoxTest, OwnerIsDisabledMeanwhileAndActiveAfterwards) {
  // Starts as the wrong answer, so a step that never ran fails the test.
  bool ownerEnabled = true;
  std::string caption;
  Script script(*display);
  script.Then([&] {
    ownerEnabled = IsWindowEnabled(owner) != FALSE;
    caption = Text(GetActiveWindow());
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(MessageBox(owner, "No Timers Left", "Error", MB_OK), IDOK);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_EQ(caption, "Error");
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(MessageBoxTest, BoxWithoutOwner) {
  EXPECT_EQ(Answer(0, MB_YESNO | MB_ICONEXCLAMATION, {'Y'}), IDYES);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(MessageBoxTest, ClickOnAButton) {
  Script script(*display);
  script.Then([] {
    const HWND box = GetActiveWindow();
    const HWND cancel = GetDlgItem(box, IDCANCEL);
    // The point is relative to the button, so the test does not depend on where the box places
    // Cancel.
    ClickClient(cancel, 10, 10);
  });
  EXPECT_EQ(MessageBox(owner, "Click", "Caption", MB_OKCANCEL), IDCANCEL);
}

struct IconCase {
  UINT type;
  const char* file;
  const char* text;
  COLORREF sample;  // a colour the icon must show
};

TEST_F(MessageBoxTest, ScreenshotsOfEachIcon) {
  const IconCase cases[] = {
      {MB_ICONHAND, "message-box-stop.png", "Maximum number of to do items reached.", RGB(255, 0, 0)},
      {MB_ICONASTERISK, "message-box-information.png", "All date inputs must be in the form MM/DD/YY",
       RGB(0, 0, 255)},
      {MB_ICONEXCLAMATION, "message-box-exclamation.png", "The disk is almost full.", RGB(255, 255, 0)},
      {MB_ICONQUESTION, "message-box-question.png", "Replace the existing file?", RGB(0, 0, 255)},
  };
  for (const IconCase& c : cases) {
    bool sawColour = false;
    Script script(*display);
    script.Then([&] {
      const HWND box = GetActiveWindow();
      FlushDisplay();
      // Looks for an exact colour match in the top left 60 by 60 pixels of the client area; the
      // flag ends the scan after the row with the first hit.
      for (int y = 0; y < 60 && !sawColour; ++y)
        for (int x = 0; x < 60; ++x)
          if (ClientPixel(box, x, y) == c.sample) sawColour = true;
      std::string error;
      EXPECT_TRUE(SaveWindowPng(box, ScreenshotPath(std::string("dialogs-") + c.file), &error)) << error;
      PressKey(VK_RETURN);
    });
    // The stop and information boxes fall through to MB_OK. Enter answers all three button sets,
    // so one step serves every case.
    const UINT buttons = c.type == MB_ICONQUESTION ? MB_YESNOCANCEL : c.type == MB_ICONEXCLAMATION ? MB_OKCANCEL : MB_OK;
    MessageBox(owner, c.text, "Message", c.type | buttons);
    EXPECT_TRUE(sawColour) << c.file;
  }
}

// A box shows any text: the caption and the text whole, the box as wide as
// the text's characters measure (not its bytes), each of them drawn.
TEST_F(MessageBoxTest, ShowsTextInAnyLanguage) {
  ScopedCodePage page(CodePage::Utf8);
  const std::string text = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "
                           "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xA7\xE4\xBC\x9A\xE8\xAD\xB0";
  const std::string caption = "\xE6\x9D\xB1\xE4\xBA\xAC";
  std::string shownCaption, shownText;
  int textWidth = 0, staticWidth = 0;
  Script script(*display);
  script.Then([&] {
    const HWND box = GetActiveWindow();
    shownCaption = Text(box);
    for (HWND h = GetWindow(box, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
      char cls[16] = {};
      GetClassName(h, cls, sizeof cls);
      if (std::string(cls) != "STATIC") continue;
      shownText = Text(h);
      RECT r;
      GetClientRect(h, &r);
      staticWidth = r.right;
      const HDC dc = GetDC(h);
      // A fresh DC holds the system font, so the control's own font is selected before measuring;
      // a null reply means the control already uses the system font.
      if (const HFONT font = static_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0))) SelectObject(dc, font);
      SIZE size;
      GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
      textWidth = size.cx;
      ReleaseDC(h, dc);
    }
    std::string error;
    EXPECT_TRUE(SaveWindowPng(box, ScreenshotPath("dialogs-message-box-utf8.png"), &error)) << error;
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(MessageBox(owner, text.c_str(), caption.c_str(), MB_OK), IDOK);
  EXPECT_EQ(shownCaption, caption);
  EXPECT_EQ(shownText, text);
  // The two bounds work together: a text measuring 200 pixels allows a width from 200 to 239,
  // which a width counted from bytes should overshoot.
  EXPECT_GE(staticWidth, textWidth);
  EXPECT_LT(staticWidth, textWidth + 40) << "sized to the characters";
}

TEST(RunTimeErrorTest, ShowsTheNumberInABoxThenExitsWithIt) {
  // The threadsafe style starts the test binary afresh for the child, so the statement has to
  // build its own display there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        HeadlessDisplay& display = ResetToHeadless();
        Script script(display);
        script.Then([] {
          const HWND box = GetActiveWindow();
          // EXPECT_EXIT matches its pattern against the child's stderr, so the texts of the box
          // are printed there.
          for (HWND h = GetWindow(box, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            std::fprintf(stderr, "box says: %s\n", Text(h).c_str());
          PressKey(VK_RETURN);
        });
        RunTimeError(5);
      },
      testing::ExitedWithCode(5), "box says: Run-time error 5");
}

}  // namespace
