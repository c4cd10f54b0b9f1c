// Classes, creation and destruction, extra bytes, subclassing, show states.
#include "platform/user/tests/test_windows.h"

namespace {

class Classes : public WindowTest {};

TEST_F(Classes, RegisteringANameTwiceFailsAndNamesIgnoreCase) {
  WNDCLASS wc;
  wc.lpfnWndProc = &RecordingProc;
  wc.lpszClassName = "PaneClass";
  EXPECT_NE(RegisterClass(&wc), 0);
  // Differs from the first name in case alone, so the refusal shows that names are compared
  // without regard to case. The lookup below uses a third spelling and still gets back the one
  // first registered.
  wc.lpszClassName = "PANECLASS";
  EXPECT_EQ(RegisterClass(&wc), 0);
  WNDCLASS got;
  EXPECT_TRUE(GetClassInfo(0, "paneclass", &got));
  EXPECT_STREQ(got.lpszClassName, "PaneClass");
  wc.lpfnWndProc = nullptr;
  // A fresh name, so the failure can come only from the null procedure and not from a duplicate.
  wc.lpszClassName = "NoProcedure";
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
}

TEST_F(Classes, CreationSendsNcCreateThenCreateWithTheCreationData) {
  int param = 42;
  CREATESTRUCT seen;
  // Only watches: returning nullopt gives no answer of its own, so the creation goes on as usual.
  Recorder::Get().anyHandler = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    // Copies the structure while the message is being handled, since the pointer in lParam is good
    // only for that time.
    if (m == WM_CREATE) seen = *LParamTo<CREATESTRUCT>(l);
    return std::nullopt;
  };
  const HWND w = CreateWindow(TestClass(), "Title", WS_OVERLAPPEDWINDOW, 5, 6, 300, 200, 0, 0, 0, &param);
  ASSERT_NE(w, 0);
  // The list picks out the messages of interest, so others arriving in between do not upset the
  // comparison.
  const auto order = Recorder::Get().Sequence(w, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE});
  EXPECT_EQ(order, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
  // Compares addresses: the creation parameter must arrive as the same pointer, not as a copy of
  // the 42.
  EXPECT_EQ(seen.lpCreateParams, &param);
  EXPECT_EQ(seen.x, 5);
  EXPECT_EQ(seen.cx, 300);
  EXPECT_STREQ(seen.lpszName, "Title");
}

TEST_F(Classes, CreateAnsweringMinusOneFailsTheCreation) {
  Recorder::Get().anyHandler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // An answer of -1 to WM_CREATE makes CreateWindow return 0, and the half-made window must also
    // be gone from the window tree.
    if (m == WM_CREATE) return -1;
    return std::nullopt;
  };
  EXPECT_EQ(TopLevel(), 0);
  EXPECT_TRUE(WindowTree().empty());
}

TEST_F(Classes, ChildIdsParentsAndDialogItems) {
  const HWND top = TopLevel();
  const HWND a = Child(top, 501, 0, 0, 10, 10);
  const HWND b = Child(top, 502, 0, 0, 10, 10);
  EXPECT_EQ(GetParent(a), top);
  EXPECT_EQ(GetDlgCtrlID(b), 502);
  EXPECT_EQ(GetDlgItem(top, 501), a);
  EXPECT_EQ(GetDlgItem(top, 999), 0);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);  // creation order
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_TRUE(IsChild(top, b));
  // A WS_CHILD window needs a parent; with parent 0 the creation is refused.
  EXPECT_EQ(CreateWindow(TestClass(), "", WS_CHILD, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
}

TEST_F(Classes, DestroyingSendsDestroyParentFirstAndNcDestroyChildrenFirst) {
  const HWND top = TopLevel();
  const HWND child = Child(top, 1, 0, 0, 10, 10);
  const HWND grandchild = Child(child, 2, 0, 0, 5, 5);
  Recorder::Get().log.clear();
  EXPECT_TRUE(DestroyWindow(top));
  // Collects from the one log shared by all windows, so the order between different windows can be
  // checked. WM_DESTROY travels down while the children still exist; WM_NCDESTROY comes back up,
  // which makes the top window's the last message.
  std::vector<std::pair<HWND, UINT>> got;
  for (const Recorded& r : Recorder::Get().log)
    if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) got.emplace_back(r.hwnd, r.message);
  EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{{top, WM_DESTROY},
                                                      {child, WM_DESTROY},
                                                      {grandchild, WM_DESTROY},
                                                      {grandchild, WM_NCDESTROY},
                                                      {child, WM_NCDESTROY},
                                                      {top, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(grandchild));
  // The handle is dead by now, so destroying it a second time fails.
  EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(Classes, WindowAndClassExtraBytes) {
  // Asks for 6 extra bytes per window and 4 for the class.
  const HWND w = CreateWindow(TestClass(COLOR_WINDOW + 1, 0, 6, 4), "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  EXPECT_EQ(GetWindowWord(w, 0), 0);
  // The word takes bytes 4 and 5 and the long below takes 0 to 3, so together they fill the 6
  // bytes without overlapping.
  SetWindowWord(w, 4, 0xBEEF);
  SetWindowLong(w, 0, 0x12345678);
  EXPECT_EQ(GetWindowWord(w, 4), 0xBEEF);
  EXPECT_EQ(GetWindowLong(w, 0), 0x12345678);
  EXPECT_EQ(GetWindowWord(w, 5), 0);  // past the end: refused
  SetClassWord(w, 2, 77);
  EXPECT_EQ(GetClassWord(w, 2), 77);
  // The negative index reads a field of the class itself, here the brush in its "colour number
  // plus one" form, not the extra bytes.
  EXPECT_EQ(GetClassWord(w, GCW_HBRBACKGROUND), COLOR_WINDOW + 1);
  char name[64];
  GetClassName(w, name, sizeof name);
  // The class name spells out the arguments given to TestClass; the first 6 is COLOR_WINDOW + 1.
  EXPECT_STREQ(name, "Test6/0/6/4");
}

// Setting a word or long answers what the bytes held; a value that does
// not fit wholly inside them is refused with 0 and changes nothing.
TEST_F(Classes, SettingExtraBytesAnswersTheOldValueAndRefusesPastTheEnd) {
  const HWND w = CreateWindow(TestClass(COLOR_WINDOW + 1, 0, 6, 4), "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // A long at offset 2 covers bytes 2 to 5, the last place where one fits.
  EXPECT_EQ(SetWindowLong(w, 2, 0x11223344), 0);
  EXPECT_EQ(SetWindowLong(w, 2, 0x55667788), 0x11223344);
  EXPECT_EQ(SetWindowWord(w, 0, 0xBEEF), 0);
  EXPECT_EQ(SetWindowWord(w, 0, 0x1234), 0xBEEF);
  EXPECT_EQ(SetWindowLong(w, 3, 0x7FFFFFFF), 0);  // bytes 3..6 of 6
  EXPECT_EQ(SetWindowWord(w, 5, 0xFFFF), 0);      // bytes 5..6 of 6
  // Both earlier values are still there, so the two refused writes did not store even the part
  // that would have fitted.
  EXPECT_EQ(GetWindowLong(w, 2), 0x55667788);
  EXPECT_EQ(GetWindowWord(w, 0), 0x1234);

  EXPECT_EQ(SetClassLong(w, 0, 0x0A0B0C0D), 0);
  // The bytes lie low end first: 0x0A0B0C0D is held as 0D 0C 0B 0A, so the word at offset 2 reads
  // 0x0A0B. Putting 0x4242 there turns the whole long into 0x42420C0D, which the next call
  // answers.
  EXPECT_EQ(SetClassWord(w, 2, 0x4242), 0x0A0B);
  EXPECT_EQ(SetClassLong(w, 0, 1), 0x42420C0D);
  EXPECT_EQ(SetClassWord(w, 3, 0xFFFF), 0);  // bytes 3..4 of 4
  EXPECT_EQ(SetClassLong(w, 1, 0x7FFFFFFF), 0);
  EXPECT_EQ(GetClassLong(w, 0), 1);
}

// Kept outside the test because a window procedure is a plain function and cannot capture locals;
// a test using it must clear it first.
std::vector<UINT> subclassSeen;
// The replaced procedure in its LONG form. It must be set before SubclassProc forwards a message.
LONG previousProc = 0;
LRESULT SubclassProc(HWND hwnd, UINT m, WPARAM w, LPARAM l) {
  subclassSeen.push_back(m);
  if (m == WM_USER + 9) return 99;  // answered here, never reaches the class
  return CallWindowProc(previousProc, hwnd, m, w, l);
}

TEST_F(Classes, SubclassingThroughTheWindowProcedureLong) {
  const HWND w = TopLevel();
  subclassSeen.clear();
  previousProc = SetWindowLong(w, GWL_WNDPROC, WndProcToLong(&SubclassProc));
  ASSERT_NE(previousProc, 0);
  EXPECT_EQ(WndProcFromLong(previousProc), &RecordingProc);
  // Cleared after the subclassing, so the log holds only what SubclassProc passes on.
  Recorder::Get().log.clear();
  EXPECT_EQ(SendMessage(w, WM_USER + 9, 0, 0), 99);
  SendMessage(w, WM_USER + 10, 0, 0);
  EXPECT_EQ(subclassSeen, (std::vector<UINT>{WM_USER + 9, WM_USER + 10}));
  // An empty list selects every message: WM_USER + 9 was answered by the subclass and never got
  // here.
  EXPECT_EQ(Recorder::Get().Sequence(w, {}), (std::vector<UINT>{WM_USER + 10}));
  EXPECT_EQ(GetWindowLong(w, GWL_WNDPROC), WndProcToLong(&SubclassProc));
}

TEST_F(Classes, ShowCommandsKeepThePlatformsOwnStateRecord) {
  const HWND w = TopLevel("W", 40, 30, 320, 240);
  ShowWindow(w, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(w));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, 1024);
  // The state is checked twice, once through the window functions and once in the display's own
  // record, as the two must agree.
  EXPECT_EQ(display->Find(w)->state, NativeShowState::Maximized);
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  ShowWindow(w, SW_SHOWNORMAL);
  EXPECT_FALSE(IsIconic(w));
  EXPECT_FALSE(IsZoomed(w));
  // The normal position and width survive being maximised and then minimised.
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.right - r.left, 320);
  ShowWindow(w, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_EQ(display->Find(w)->state, NativeShowState::Hidden);
}

TEST_F(Classes, TheClientAreaFollowsTheFixedMetrics) {
  const HWND w = TopLevel("W", 0, 0, 640, 480);
  ShowWindow(w, SW_SHOWNORMAL);
  RECT c;
  GetClientRect(w, &c);
  // The frame takes 4 pixels on each side, 640 - 8 = 632; in height the 18-pixel caption comes off
  // as well, leaving 454.
  EXPECT_EQ(c.right, 632);
  EXPECT_EQ(c.bottom, 480 - 4 - 18 - 4);
  const HWND pane = Child(w, 1, 15, 10, 200, 150, WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME);
  GetClientRect(pane, &c);
  EXPECT_EQ(c.right, 192);
  EXPECT_EQ(c.bottom, 150 - 8 - 18);
  const HWND bordered = Child(w, 2, 450, 410, 100, 20, WS_CHILD | WS_VISIBLE | WS_BORDER);
  // A plain border is one pixel wide, so 100 x 20 leaves 98 x 18.
  GetClientRect(bordered, &c);
  EXPECT_EQ(c.right, 98);
  EXPECT_EQ(c.bottom, 18);
  POINT p{0, 0};
  ClientToScreen(bordered, &p);
  // Adds up the frame, the child's position and its border: x is 455, and y, with the caption, is
  // 433.
  EXPECT_EQ(p.x, 0 + 4 + 450 + 1);
  EXPECT_EQ(p.y, 0 + 4 + 18 + 410 + 1);
  EXPECT_EQ(WindowFromPoint(p), bordered);
}

}  // namespace
