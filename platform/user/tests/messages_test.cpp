// Sent and posted messages, the retrieval order and the quit code.
#include "platform/user/remote_windows.h"
#include "platform/user/tests/test_windows.h"

namespace {

// Numbers from WM_USER up are left to programs, so the handlers below can tell these from the
// system messages that creating and showing a window brings.
constexpr UINT kFirst = WM_USER + 1;
constexpr UINT kSecond = WM_USER + 2;
constexpr UINT kInner = WM_USER + 3;

class Messages : public WindowTest {};

// The four sources are filled in the reverse of the expected order, timer first and posts last, so
// a queue that simply kept the order of arrival would fail.
TEST_F(Messages, GetMessageTakesPostedThenInputThenPaintThenTimer) {
  const HWND top = TopLevel();
  ShowWindow(top, SW_SHOWNORMAL);
  PumpMessages();
  SetTimer(top, 1, 10, nullptr);
  AdvanceVirtualClock(50);  // the timer is due
  InvalidateRect(top, nullptr, TRUE);
  display->KeyDown(top, 'A', 'a');
  PostMessage(top, kFirst, 1, 0);
  PostMessage(top, kSecond, 2, 0);

  std::vector<UINT> order;
  for (int i = 0; i < 5; ++i) {
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    order.push_back(msg.message);
    // Dispatching matters for the paint: WM_PAINT is reported again until the window is validated,
    // which DefWindowProc does, and the timer would otherwise not get its turn.
    DispatchMessage(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{kFirst, kSecond, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
}

TEST_F(Messages, SendInsideSendRunsNestedAndReturnsEachResult) {
  const HWND a = TopLevel("A");
  const HWND b = TopLevel("B");
  std::vector<std::string> trace;
  LRESULT innerResult = 0;
  Recorder::Get().handlers[a] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // The handler stays in the Recorder until TearDown, longer than the locals it captures by
    // reference, so other messages must return before touching them.
    if (m != kFirst) return std::nullopt;
    trace.push_back("a begins");
    // The call returns only after b's procedure has run, so the 22 is stored before "a ends" is
    // traced and a's own result of 11 is given.
    innerResult = SendMessage(b, kInner, 0, 0);
    trace.push_back("a ends");
    return 11;
  };
  Recorder::Get().handlers[b] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != kInner) return std::nullopt;
    trace.push_back("b runs");
    return 22;
  };
  EXPECT_EQ(SendMessage(a, kFirst, 0, 0), 11);
  EXPECT_EQ(innerResult, 22);
  EXPECT_EQ(trace, (std::vector<std::string>{"a begins", "b runs", "a ends"}));
}

TEST_F(Messages, PostedWaitsForTheLoopWhileSentRunsAtOnce) {
  const HWND w = TopLevel();
  Recorder::Get().log.clear();
  EXPECT_TRUE(PostMessage(w, kFirst, 5, 6));
  EXPECT_TRUE(Recorder::Get().Of(kFirst).empty());
  SendMessage(w, kSecond, 7, 8);
  ASSERT_EQ(Recorder::Get().Of(kSecond).size(), 1u);
  // Sending must not flush the queue: the post made earlier still waits after the later send has
  // been handled.
  EXPECT_TRUE(Recorder::Get().Of(kFirst).empty());
  PumpMessages();
  const auto posted = Recorder::Get().Of(kFirst);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].wParam, 5);
  EXPECT_EQ(posted[0].lParam, 6);
}

TEST_F(Messages, QuitComesAfterEarlierPostsWithItsExitCode) {
  const HWND w = TopLevel();
  PostMessage(w, kFirst, 0, 0);
  PostQuitMessage(7);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, kFirst);
  // GetMessage answers FALSE for WM_QUIT yet still fills msg, which is how a main loop reads the
  // exit code from wParam after it ends.
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7);
}

TEST_F(Messages, PostingToADeadWindowFails) {
  const HWND w = TopLevel();
  DestroyWindow(w);
  EXPECT_FALSE(PostMessage(w, kFirst, 0, 0));
  // A send to a dead handle gives 0, which a live procedure may return too, so only the result of
  // PostMessage tells the two apart.
  EXPECT_EQ(SendMessage(w, kFirst, 0, 0), 0);
}

TEST_F(Messages, BroadcastReachesEveryTopLevelWindowButNoChild) {
  const HWND a = TopLevel("A");
  const HWND b = TopLevel("B");
  const HWND child = Child(a, 5, 0, 0, 10, 10);
  PostMessage(HWND_BROADCAST, 0x1000, 0, 0);
  PumpMessages();
  std::vector<HWND> got;
  for (const Recorded& r : Recorder::Get().Of(0x1000)) got.push_back(r.hwnd);
  // Both lists are sorted because the order among the windows is not part of what is tested.
  // Comparing them whole also catches a window reached twice.
  std::sort(got.begin(), got.end());
  std::vector<HWND> want{a, b};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  (void)child;
}

TEST_F(Messages, TranslateMessageTurnsTypedKeysIntoCharacters) {
  const HWND w = TopLevel();
  ShowWindow(w, SW_SHOWNORMAL);
  PumpMessages();
  Recorder::Get().log.clear();
  display->TypeText(w, "aZ\xE9\r");
  PumpMessages();
  std::vector<WPARAM> chars;
  for (const Recorded& r : Recorder::Get().Of(WM_CHAR)) chars.push_back(r.wParam);
  // The byte 0xE9 must arrive as 0xE9, not sign-extended as a negative char would be.
  EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 'Z', 0xE9, '\r'}));
}

TEST_F(Messages, WindowTextGoesThroughMessagesAndIsCutToTheBuffer) {
  const HWND w = TopLevel("Initial");
  char buffer[5];
  // Five bytes hold four characters and the terminator, and the count returned leaves the
  // terminator out.
  EXPECT_EQ(GetWindowText(w, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "Init");
  EXPECT_TRUE(SetWindowText(w, "Quillet"));
  EXPECT_EQ(GetWindowTextLength(w), 7);
  EXPECT_EQ(display->Find(w)->shape.title, "Quillet");
  EXPECT_FALSE(Recorder::Get().Of(WM_SETTEXT).empty());
}

TEST_F(Messages, ModalLoopsNestInsideAWindowProcedure) {
  const HWND w = TopLevel();
  int depth = 0, deepest = 0;
  bool innerDone = false;
  Recorder::Get().handlers[w] = [&](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == kFirst) {
      ++depth;
      deepest = std::max(deepest, depth);
      // Posted rather than sent, so that the inner loop has to fetch it, and kSecond then finds
      // depth at 1.
      PostMessage(hwnd, kSecond, 0, 0);
      MSG msg;
      while (!innerDone && GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
      --depth;
      // Quit is posted only once the inner loop is over. Posted earlier, it would end that loop
      // and the outer one would not see the 3.
      PostQuitMessage(3);
      return 0;
    }
    if (m == kSecond) {
      EXPECT_EQ(depth, 1);
      SetTimer(hwnd, 9, 100, nullptr);
      return 0;
    }
    if (m == WM_TIMER) {
      // The inner loop tests this flag before it calls GetMessage again, so it ends without
      // waiting for another message.
      innerDone = true;
      KillTimer(hwnd, 9);
      return 0;
    }
    return std::nullopt;
  };
  PostMessage(w, kFirst, 0, 0);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
  EXPECT_EQ(msg.wParam, 3);
  EXPECT_EQ(deepest, 1);
  EXPECT_TRUE(innerDone);
}

TEST_F(Messages, PointerTokensComeBackAndUnknownTokensGiveNull) {
  const char* text = "hello";
  const LPARAM token = PtrToLParam(text);
  EXPECT_EQ(LParamTo<const char>(token), text);
  // The same pointer gives the same token again, and a number that was not handed out gives null
  // instead of being cast to an address.
  EXPECT_EQ(PtrToLParam(text), token);
  EXPECT_EQ(LParamToPtr(0), nullptr);
  EXPECT_EQ(LParamToPtr(token + 1000000), nullptr);
}

}  // namespace

// What other processes posted is counted per sender until it is taken, a
// broadcast once per top-level window it is copied to: the session reads
// no more from a sender at its bound.
TEST_F(Messages, PostsOfOtherProcessesAreCountedPerSenderUntilTaken) {
  const HWND a = TopLevel("A");
  TopLevel("B");
  constexpr int kSender = 4242, kOther = 4343;
  QueuePostedFromRemote(a, kFirst, 1, 2, kSender);
  QueuePostedFromRemote(HWND_BROADCAST, kSecond, 0, 0, kSender);
  QueuePostedFromRemote(a, kFirst, 3, 4, kOther);
  // One direct post and two copies of the broadcast, for A and B, make 3. Sender 0 asks for the
  // total over all senders, here 3 + 1 = 4.
  EXPECT_EQ(PostedFromRemoteWaiting(kSender), 3u);
  EXPECT_EQ(PostedFromRemoteWaiting(kOther), 1u);
  EXPECT_EQ(PostedFromRemoteWaiting(0), 4u);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(PostedFromRemoteWaiting(0), 4u) << "a look takes nothing";
  std::vector<UINT> taken;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    taken.push_back(msg.message);
    DispatchMessage(&msg);
  }
  // The senders share one queue in order of arrival, with the two broadcast copies side by side.
  EXPECT_EQ(taken, (std::vector<UINT>{kFirst, kSecond, kSecond, kFirst}));
  EXPECT_EQ(PostedFromRemoteWaiting(kSender), 0u);
  EXPECT_EQ(PostedFromRemoteWaiting(0), 0u);
}

// A flood of posts from another process into a procedure that runs a
// modal loop: each loop would take the next post and open another loop
// (5,000 posts, 5,000 message boxes). The loops nest no deeper than the
// bound for sent messages; the posts beyond it wait, and each is still
// delivered once, in order, as the loops unwind.
TEST_F(Messages, PostsOfOtherProcessesOpenModalLoopsNoDeeperThanTheBound) {
  const HWND a = TopLevel("A");
  constexpr int kSender = 4242, kPosts = 200;
  int depth = 0, deepest = 0;
  std::vector<WPARAM> delivered;
  Recorder::Get().handlers[a] = [&](HWND, UINT m, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (m != kFirst) return std::nullopt;
    // Recorded before the inner loop runs. After it, the numbers would come in the order the loops
    // unwind.
    delivered.push_back(wParam);
    deepest = std::max(deepest, ++depth);
    MSG inner;  // the modal loop of a message box, without its window
    while (PeekMessage(&inner, 0, 0, 0, PM_REMOVE)) DispatchMessage(&inner);
    --depth;
    return 0;
  };
  for (int i = 0; i < kPosts; ++i) QueuePostedFromRemote(a, kFirst, static_cast<WPARAM>(i), 0, kSender);
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(deepest, 16);
  ASSERT_EQ(delivered.size(), static_cast<std::size_t>(kPosts));
  for (int i = 0; i < kPosts; ++i) EXPECT_EQ(delivered[static_cast<std::size_t>(i)], static_cast<WPARAM>(i));
  EXPECT_EQ(PostedFromRemoteWaiting(0), 0u);
  // The program's own posts are its own to nest.
  depth = deepest = 0;
  delivered.clear();
  for (int i = 0; i < 40; ++i) PostMessage(a, kFirst, static_cast<WPARAM>(i), 0);
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  // Forty is well above the bound of 16, so each of the program's own posts must have opened a
  // loop inside the one before.
  EXPECT_EQ(deepest, 40);
}
