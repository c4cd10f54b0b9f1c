// A clean headless platform per test, and message boxes answered by script.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/framework/application.h"
#include "platform/kernel/clock.h"
#include "platform/user/message_box_hook.h"
#include "platform/testing/testing.h"

struct ShownBox {
  std::string text;
  std::string caption;
  UINT type;
};

// Each box shown is recorded here in order, and SetUp empties the list, so a test sees only its
// own boxes.
inline std::vector<ShownBox> shownBoxes;
inline int boxAnswer = IDOK;

inline int ScriptedBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  // A null text or caption is stored as an empty string, since building a std::string from a null
  // pointer is undefined.
  shownBoxes.push_back(ShownBox{text ? text : "", caption ? caption : "", type});
  return boxAnswer;
}

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display = &ResetToHeadless();
    SetVirtualClock(DosDate{1993, 6, 14, 0}, DosTime{9, 0, 0, 0});
    shownBoxes.clear();
    boxAnswer = IDOK;
    SetMessageBoxImplementation(&ScriptedBox);
  }
  void TearDown() override {
    // Undoes what SetUp installed, so neither the script nor the virtual clock outlasts the test.
    SetMessageBoxImplementation(nullptr);
    ResetToHeadless();
    UseRealClock();
  }
  HeadlessDisplay* display = nullptr;
};
