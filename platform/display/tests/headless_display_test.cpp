// The headless backend on its own: events, waits, wakes, the virtual clock,
// presented framebuffers.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/display/headless.h"
#include "platform/kernel/clock.h"

namespace {

// The outer rectangle is 8 wider and 26 taller than the surface, so a test that mixed up the two
// sizes would show it. Pixels and presented rectangles below count within the 100 by 60 surface.
NativeWindowShape ShapeOf(HWND id) {
  NativeWindowShape shape;
  shape.id = id;
  shape.title = "W";
  shape.outer = RECT{0, 0, 108, 86};
  shape.surfaceSize = SIZE{100, 60};
  return shape;
}

TEST(HeadlessDisplay, InjectedEventsComeOutInOrder) {
  HeadlessDisplay d;
  d.CreateNativeWindow(ShapeOf(7));
  d.TypeText(7, "aB");
  std::vector<std::pair<DisplayEvent::Kind, UINT>> got;
  DisplayEvent e;
  while (d.PollEvent(e)) got.emplace_back(e.kind, e.virtualKey);
  using K = DisplayEvent::Kind;
  // Both letters report their upper-case code, so the shift key (0x10) carries the case: 'a' comes
  // bare, while 'B' is wrapped in a shift press and release.
  EXPECT_EQ(got, (std::vector<std::pair<K, UINT>>{{K::KeyDown, 'A'}, {K::KeyUp, 'A'}, {K::KeyDown, 0x10},
                                                   {K::KeyDown, 'B'}, {K::KeyUp, 'B'}, {K::KeyUp, 0x10}}));
}

// A character of several bytes (UTF-8) comes as that many characters
// without a key, first byte first, as the real display sends it.
TEST(HeadlessDisplay, TypedTextOfOneAndSeveralCharactersComesByteByByte) {
  struct Case {
    std::string text;
    std::string events;  // K<key> for a key down that types, C<byte> for a character alone
  };
  const Case cases[] = {
      {"\xCE\xA9", "CCE CA9 "},                                 // Ω
      {"\xE6\x9D\xB1\xE4\xBA\xAC", "CE6 C9D CB1 CE4 CBA CAC "},  // 東京
      {"a\xF0\x9F\x8E\x82", "K41=61 CF0 C9F C8E C82 "},          // a🎂
  };
  // A fresh display per case keeps events left by one text out of the next.
  for (const Case& c : cases) {
    HeadlessDisplay d;
    d.CreateNativeWindow(ShapeOf(7));
    d.TypeText(7, c.text);
    std::string events;
    DisplayEvent e;
    char piece[16];
    while (d.PollEvent(e)) {
      // For 'a' the key is 0x41 and the typed character 0x61, which gives "K41=61 ". Key releases
      // fall through to the last branch and leave no trace in the string.
      if (e.kind == DisplayEvent::Kind::KeyDown) std::snprintf(piece, sizeof piece, "K%02X=%02X ", e.virtualKey, e.typed);
      else if (e.kind == DisplayEvent::Kind::Char) std::snprintf(piece, sizeof piece, "C%02X ", e.typed);
      else continue;
      events += piece;
    }
    EXPECT_EQ(events, c.events) << c.text;
  }
}

TEST(HeadlessDisplay, TheBellIsCounted) {
  HeadlessDisplay d;
  EXPECT_EQ(d.Bells(), 0);
  d.Bell();
  d.Bell();
  EXPECT_EQ(d.Bells(), 2);
}

TEST(HeadlessDisplay, PresentCopiesOnlyTheChangedRectangles) {
  HeadlessDisplay d;
  d.CreateNativeWindow(ShapeOf(7));
  Surface s;
  s.Resize(100, 60, 0x0000FF);
  d.Present(7, s, {RECT{0, 0, 100, 60}});
  // The whole surface turns red here, but the next call presents just the square from 10 to 20. So
  // (15, 15) becomes red and (25, 15) keeps the blue of the first call.
  s.Resize(100, 60, 0xFF0000);
  d.Present(7, s, {RECT{10, 10, 20, 20}});
  EXPECT_EQ(d.Pixel(7, 15, 15), RGB(255, 0, 0));
  EXPECT_EQ(d.Pixel(7, 25, 15), RGB(0, 0, 255));
  // A point outside the surface and a window that was never created both answer 0xFFFFFFFF, which
  // no RGB() colour equals.
  EXPECT_EQ(d.Pixel(7, 500, 15), 0xFFFFFFFFu);
  EXPECT_EQ(d.Pixel(8, 0, 0), 0xFFFFFFFFu);
}

TEST(HeadlessDisplay, AWaitForATimerMovesTheVirtualClock) {
  HeadlessDisplay d;
  // One second before midnight, so that 1500 ms must also carry the date from the 14th to the
  // 15th.
  SetVirtualClock(DosDate{1993, 6, 14, 0}, DosTime{23, 59, 59, 0});
  const DWORD before = GetTickCount();
  d.Wait(1500);
  EXPECT_EQ(GetTickCount() - before, 1500u);
  EXPECT_EQ(DosGetDate().day, 15);
  // The clock is not part of the display object: left virtual, it would carry over into later
  // tests in the same process.
  UseRealClock();
}

TEST(HeadlessDisplay, AWaitForeverWithNothingPendingThrowsUnlessSomethingCanWakeIt) {
  HeadlessDisplay d;
  // With no timeout, event or wake source the wait could never end, so it throws instead of
  // hanging the test.
  EXPECT_THROW(d.Wait(-1), HeadlessStall);
  d.SetExternalWakeSource(true);
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    d.Wake();
  });
  d.Wait(-1);  // returns once woken
  waker.join();
}

// A pipe whose read end the display watches.
struct WatchedPipe {
  // EXPECT rather than ASSERT, because a fatal assertion returns from the function and gtest does
  // not allow that in a constructor.
  WatchedPipe() { EXPECT_EQ(pipe(ends), 0); }
  ~WatchedPipe() {
    close(ends[0]);
    close(ends[1]);
  }
  void Fill() { EXPECT_EQ(write(ends[1], "x", 1), 1); }
  // Needs an earlier Fill, as reading an empty pipe blocks.
  void Empty() {
    char byte;
    EXPECT_EQ(read(ends[0], &byte, 1), 1);
  }
  int ends[2] = {-1, -1};
};

TEST(HeadlessDisplay, AWatchedDescriptorEndsAnEndlessWaitAndIsReported) {
  HeadlessDisplay d;
  WatchedPipe watched;
  d.WatchDescriptor(watched.ends[0]);
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    watched.Fill();
  });
  EXPECT_TRUE(d.Wait(-1)) << "no stall: the descriptor can end the wait";
  writer.join();
  // The descriptor stays readable until its byte is read, and the next wait would report it again.
  watched.Empty();
  // This wake precedes the wait, so the display has to remember it.
  d.Wake();
  EXPECT_FALSE(d.Wait(-1)) << "woken, with nothing to read";
  d.WatchDescriptor(-1);
  EXPECT_THROW(d.Wait(-1), HeadlessStall) << "nothing watched any more";
}

TEST(HeadlessDisplay, WithTheVirtualClockAReadableDescriptorKeepsTheClockStill) {
  HeadlessDisplay d;
  WatchedPipe watched;
  d.WatchDescriptor(watched.ends[0]);
  SetVirtualClock(DosDate{1993, 6, 14, 0}, DosTime{12, 0, 0, 0});
  const DWORD before = GetTickCount();
  // Filled before the wait, so the 1500 ms timeout must not be charged to the clock; once emptied,
  // the same wait advances it in full.
  watched.Fill();
  EXPECT_TRUE(d.Wait(1500));
  EXPECT_EQ(GetTickCount(), before);
  watched.Empty();
  EXPECT_FALSE(d.Wait(1500));
  EXPECT_EQ(GetTickCount() - before, 1500u);
  UseRealClock();
}

TEST(HeadlessDisplay, TheIdleHookRunsInsteadOfWaiting) {
  HeadlessDisplay d;
  int calls = 0;
  d.SetIdleHook([&] {
    ++calls;
    return true;
  });
  // Without the hook this endless wait would throw HeadlessStall.
  d.Wait(-1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(d.IdleCalls(), 1);
}

TEST(HeadlessDisplay, WindowStateAndStackingAreRecorded) {
  HeadlessDisplay d;
  d.CreateNativeWindow(ShapeOf(1));
  d.CreateNativeWindow(ShapeOf(2));
  // The topmost window comes first: a new window goes in front, and Raise moves an existing one
  // there.
  EXPECT_EQ(d.Stacking(), (std::vector<NativeWindowId>{2, 1}));
  d.Raise(1);
  EXPECT_EQ(d.Stacking(), (std::vector<NativeWindowId>{1, 2}));
  EXPECT_EQ(d.Find(1)->raiseCount, 1);
  d.SetShowState(1, NativeShowState::Maximized);
  EXPECT_EQ(d.Find(1)->state, NativeShowState::Maximized);
  d.DestroyNativeWindow(1);
  EXPECT_EQ(d.Find(1), nullptr);
}

}  // namespace
