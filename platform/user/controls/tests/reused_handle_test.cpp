// A control whose window went without its procedure seeing WM_NCDESTROY
// (a subclass kept it) leaves nothing behind for the next window that is
// given the same handle.
#include <gtest/gtest.h>

#include "platform/testing/ui_test_support.h"

using namespace uitest;

namespace {

WNDPROC original = nullptr;

// A subclass that keeps WM_NCDESTROY from the control's own procedure.
LRESULT KeepsNcDestroy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) return 0;
  return CallWindowProc(original, hwnd, message, wParam, lParam);
}

// Makes and destroys controls until the window manager hands out `wanted`
// again (it goes round all its numbers before it reuses one).
HWND MakeAt(HWND wanted, const char* cls, HWND parent) {
  for (int tries = 0; tries < 0x10000; ++tries) {
    const HWND h = MakeChild(cls, "", WS_TABSTOP, 10, 10, 100, 24, parent, 9);
    if (h == wanted || h == 0) return h;
    DestroyWindow(h);
  }
  return 0;
}

TEST(ReusedHandle, ANewControlDoesNotInheritTheFontOfTheWindowThatHadItsHandle) {
  for (const char* cls : {"EDIT", "BUTTON", "LISTBOX", "STATIC"}) {
    SCOPED_TRACE(cls);
    ResetToHeadless();
    const HWND parent = MakeParent();
    const HWND first = MakeChild(cls, "", WS_TABSTOP, 10, 10, 100, 24, parent, 9);
    ASSERT_NE(first, 0);
    const HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    SendMessage(first, WM_SETFONT, font, FALSE);
    ASSERT_EQ(static_cast<HFONT>(SendMessage(first, WM_GETFONT, 0, 0)), font);
    original = SubclassWindow(first, &KeepsNcDestroy);
    DestroyWindow(first);
    ASSERT_FALSE(IsWindow(first));

    const HWND second = MakeAt(first, cls, parent);
    ASSERT_EQ(second, first) << "the handle came round again";
    EXPECT_EQ(SendMessage(second, WM_GETFONT, 0, 0), 0) << "a new control starts with the System font";
  }
}

}  // namespace
