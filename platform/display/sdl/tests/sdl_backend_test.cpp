// The SDL backend against a real X server (a private Xvfb started by the
// test): what it shows, the events it reports, titles, placement, the
// clipboard and the wake-up of a waiting loop.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/display/sdl/sdl_display.h"
#include "platform/display/sdl/tests/x11_requests.h"
#include "platform/testing/scoped_code_page.h"
#include "platform/testing/xvfb_session.h"
#include "platform/testing/xwd_screenshot.h"
#include "platform/display/virtual_keys.h"

namespace {

using Kind = DisplayEvent::Kind;
constexpr NativeWindowId kWindow = 0x2A;

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!xvfb_.Start(320, 240, &error)) GTEST_SKIP() << "no X server for this test: " << error;
    // The tools come with the package list; only a missing X server skips.
    for (const char* tool : {"xdotool", "xwd", "xprop", "xwininfo"})
      ASSERT_TRUE(HaveTool(tool)) << tool << " is not installed (scripts/packages.txt)";
    setenv("DISPLAY", xvfb_.Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
  }
  void TearDown() override { display_.reset(); }

  void Open(const char* scale = nullptr) {
    if (scale) setenv("PLATFORM_SCALE", scale, 1);
    else unsetenv("PLATFORM_SCALE");
    std::string error;
    display_ = SdlDisplay::Open(&error);
    ASSERT_TRUE(display_) << error;
  }

  // A shown 120 x 80 window at client position (40, 30); returns its X id.
  std::string ShowWindow(const std::string& title = "Probe", bool resizable = false) {
    NativeWindowShape shape;
    shape.resizable = resizable;
    shape.id = kWindow;
    shape.title = title;
    shape.outer = RECT{37, 5, 163, 113};  // 3 px frame, 25 on top
    shape.surfaceSize = SIZE{120, 80};
    display_->CreateNativeWindow(shape);
    display_->SetShowState(kWindow, NativeShowState::Normal);
    const auto found = xvfb_.Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", title});
    EXPECT_EQ(found.status, 0);
    early_ = Collect([](const auto&) { return false; }, 300);
    return found.out.substr(0, found.out.find('\n'));
  }

  Surface Screenshot(const std::string& windowId) {
    const std::string file = ::testing::TempDir() + "/sdl_backend_shot_" + std::to_string(getpid()) + ".xwd";
    Surface image = XwdScreenshot(xvfb_, windowId, file);
    std::remove(file.c_str());
    EXPECT_GT(image.width, 0) << "no screenshot of window " << windowId;
    return image;
  }

  // Takes events until `done` holds for the ones taken so far (or five
  // seconds pass: a safety net against hanging, not a speed check).
  std::vector<DisplayEvent> Collect(const std::function<bool(const std::vector<DisplayEvent>&)>& done,
                                    int limitMs = 5000) {
    std::vector<DisplayEvent> events;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done(events) && std::chrono::steady_clock::now() < deadline) {
      display_->Wait(50);
      DisplayEvent e;
      while (display_->PollEvent(e)) events.push_back(e);
    }
    return events;
  }
  void Drain() {
    DisplayEvent e;
    for (int i = 0; i < 5; ++i) {
      display_->Wait(20);
      while (display_->PollEvent(e)) {
      }
    }
  }
  static bool Has(const std::vector<DisplayEvent>& events, Kind kind, UINT vk = 0) {
    for (const DisplayEvent& e : events)
      if (e.kind == kind && (vk == 0 || e.virtualKey == vk)) return true;
    return false;
  }

  XvfbSession xvfb_;
  std::unique_ptr<SdlDisplay> display_;
  std::vector<DisplayEvent> early_;  // events while the window came up
};

Surface TestPicture(int width, int height) {
  Surface s;
  s.Resize(width, height, 0xFFFFFF);
  for (int y = 30; y < 40; ++y)
    for (int x = 20; x < 30; ++x) s.pixels[y * width + x] = 0xFF0000;
  for (int x = 0; x < width; x += 2) s.pixels[70 * width + x] = 0x0000FF;  // 1-pixel stripes
  s.pixels[5 * width + 100] = 0x00FF00;
  return s;
}

TEST_F(SdlBackendTest, ShowsThePresentedPixelsAndLaterOnlyTheChangedAreas) {
  Open();
  const std::string id = ShowWindow();
  Surface picture = TestPicture(120, 80);
  display_->Present(kWindow, picture, {RECT{0, 0, 120, 80}});
  Surface shot = Screenshot(id);
  ASSERT_EQ(shot.width, 120);
  ASSERT_EQ(shot.height, 80);
  EXPECT_EQ(shot.pixels, picture.pixels);

  // Two pixels change, only one of them is reported as changed.
  picture.pixels[10 * 120 + 10] = 0x123456;
  picture.pixels[60 * 120 + 60] = 0x654321;
  display_->Present(kWindow, picture, {RECT{8, 8, 12, 12}});
  shot = Screenshot(id);
  EXPECT_EQ(shot.At(10, 10), 0x123456u);
  EXPECT_EQ(shot.At(60, 60), 0xFFFFFFu);
  EXPECT_EQ(shot.At(25, 35), 0xFF0000u);
}

// The backend keeps no copy of what it showed: when the native window loses
// its contents (here a fixed window made larger from outside), it asks for
// the whole surface with an Exposed event and shows it again, grey beyond.
TEST_F(SdlBackendTest, ALostWindowSurfaceAsksForTheWholeSurfaceAgain) {
  Open();
  const std::string id = ShowWindow();
  const Surface picture = TestPicture(120, 80);
  display_->Present(kWindow, picture, {RECT{0, 0, 120, 80}});
  ASSERT_EQ(Screenshot(id).pixels, picture.pixels);

  ASSERT_EQ(xvfb_.Run({"xdotool", "windowsize", id, "150", "100"}).status, 0);
  const auto events = Collect([](const auto& got) { return Has(got, Kind::Exposed); });
  ASSERT_TRUE(Has(events, Kind::Exposed));
  for (const DisplayEvent& e : events) {
    EXPECT_NE(e.kind, Kind::Resized) << "a fixed window keeps its layout";
    if (e.kind == Kind::Exposed) {
      EXPECT_EQ(e.window, kWindow);
    }
  }
  // A changed rectangle alone now brings the whole surface back.
  display_->Present(kWindow, picture, {RECT{0, 0, 1, 1}});
  const Surface shot = Screenshot(id);
  ASSERT_EQ(shot.width, 150);
  ASSERT_EQ(shot.height, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 150; ++x)
      ASSERT_EQ(shot.At(x, y), x < 120 && y < 80 ? picture.At(x, y) : 0xC0C0C0u) << x << "," << y;
}

TEST_F(SdlBackendTest, WholeNumberScalingKeepsEveryPixelSharpAndMapsTheMouseBack) {
  Open("2");
  EXPECT_EQ(display_->Scale(), 2);
  EXPECT_EQ(display_->ScreenSize().cx, 160);
  const std::string id = ShowWindow();
  const Surface picture = TestPicture(120, 80);
  display_->Present(kWindow, picture, {RECT{0, 0, 120, 80}});
  const Surface shot = Screenshot(id);
  ASSERT_EQ(shot.width, 240);
  ASSERT_EQ(shot.height, 160);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 240; ++x)
      ASSERT_EQ(shot.At(x, y), picture.At(x / 2, y / 2)) << "native pixel " << x << "," << y;

  ASSERT_EQ(xvfb_.Run({"xdotool", "mousemove", "--window", id, "21", "41", "click", "1"}).status, 0);
  const auto events = Collect([](const auto& got) { return Has(got, Kind::MouseUp); });
  ASSERT_TRUE(Has(events, Kind::MouseDown));
  for (const DisplayEvent& e : events)
    if (e.kind == Kind::MouseDown) {
      EXPECT_EQ(e.window, kWindow);
      EXPECT_EQ(e.button, 0);
      EXPECT_EQ(e.x, 10);
      EXPECT_EQ(e.y, 20);
    }
}

TEST_F(SdlBackendTest, KeysBecomeVirtualKeysAndTextBecomes1252) {
  ScopedCodePage page(CodePage::Windows1252);
  Open();
  const std::string id = ShowWindow();
  ASSERT_EQ(xvfb_.Run({"xdotool", "windowfocus", "--sync", id}).status, 0);
  ASSERT_EQ(xvfb_.Run({"xdotool", "key", "F5", "Next", "Home", "Escape", "Return"}).status, 0);
  ASSERT_EQ(xvfb_.Run({"xdotool", "type", "aB1"}).status, 0);
  ASSERT_EQ(xvfb_.Run({"xdotool", "key", "ctrl+c"}).status, 0);
  auto events = Collect([](const auto& got) { return Has(got, Kind::KeyUp, 'C'); });
  // Text from an input method: e-acute and the euro sign are in 1252,
  // omega is not and is dropped. (xdotool would type characters missing
  // from the keyboard map by remapping a key for a moment, which races
  // with the reader; the text event itself is what matters here.)
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xC3\xA9\xE2\x82\xAC\xCE\xA9");
  ASSERT_EQ(SDL_PushEvent(&text), 1);
  ASSERT_EQ(xvfb_.Run({"xdotool", "type", "z"}).status, 0);
  const auto rest = Collect([](const auto& got) { return Has(got, Kind::KeyUp, 'Z'); });
  events.insert(events.end(), rest.begin(), rest.end());
  events.insert(events.begin(), early_.begin(), early_.end());
  EXPECT_TRUE(Has(events, Kind::FocusGained));
  std::string typed;
  std::vector<UINT> keys;
  for (const DisplayEvent& e : events) {
    if (e.kind == Kind::KeyDown) keys.push_back(e.virtualKey);
    if ((e.kind == Kind::KeyDown || e.kind == Kind::Char) && e.typed) typed += static_cast<char>(e.typed);
  }
  EXPECT_EQ(typed, "\x1B\raB1\x03\xE9\x80z");
  const std::vector<UINT> expectedStart = {VK_F5, VK_NEXT, VK_HOME, VK_ESCAPE, VK_RETURN, 'A', VK_SHIFT, 'B', '1'};
  ASSERT_GE(keys.size(), expectedStart.size());
  EXPECT_EQ(std::vector<UINT>(keys.begin(), keys.begin() + expectedStart.size()), expectedStart);
  EXPECT_TRUE(Has(events, Kind::KeyDown, VK_CONTROL));
  EXPECT_TRUE(Has(events, Kind::KeyUp, VK_F5));
}

// SDL's own events, pushed as its keyboard and input methods send them: a
// key press, then its text as the very next event.
void PushKeyWithText(SDL_Keycode key, const char* text) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.state = SDL_PRESSED;
  down.key.keysym.sym = key;
  down.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  ASSERT_EQ(SDL_PushEvent(&down), 1);
  if (text) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", text);
    ASSERT_EQ(SDL_PushEvent(&typed), 1);
  }
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  up.key.state = SDL_RELEASED;
  ASSERT_EQ(SDL_PushEvent(&up), 1);
}

// What the keys and text of a run give: "K<vk>=<typed byte>" for a key
// down, "C<byte>" for a character without a key, in order.
std::string TypedRun(const std::vector<DisplayEvent>& events) {
  std::string run;
  char item[24];
  for (const DisplayEvent& e : events) {
    if (e.kind == Kind::KeyDown) std::snprintf(item, sizeof item, "K%02X=%02X ", e.virtualKey, e.typed);
    else if (e.kind == Kind::Char) std::snprintf(item, sizeof item, "C%02X ", e.typed);
    else continue;
    run += item;
  }
  return run;
}

TEST_F(SdlBackendTest, TypedTextOfOneAndSeveralCharactersComesInThePlatformsCodePage) {
  struct Case {
    CodePage page;
    SDL_Keycode key;   // 0: text from an input method, no key
    const char* text;
    const char* run;
  };
  const Case cases[] = {
      // Under UTF-8 a key keeps a character of one byte; one of several
      // bytes follows it as that many characters, first byte first.
      {CodePage::Utf8, SDLK_a, "a", "K41=61 "},
      {CodePage::Utf8, SDLK_e, "\xC3\xA9", "K45=00 CC3 CA9 "},                       // é
      {CodePage::Utf8, SDLK_w, "\xCE\xA9", "K57=00 CCE CA9 "},                       // Ω
      {CodePage::Utf8, 0, "\xE6\x9D\xB1\xE4\xBA\xAC", "CE6 C9D CB1 CE4 CBA CAC "},  // 東京
      {CodePage::Utf8, 0, "\xF0\x9F\x8E\x82!", "CF0 C9F C8E C82 C21 "},            // 🎂!
      // Under Windows-1252 what the set holds is one byte, the rest is dropped.
      {CodePage::Windows1252, SDLK_e, "\xC3\xA9", "K45=E9 "},
      {CodePage::Windows1252, SDLK_w, "\xCE\xA9", "K57=00 "},
      {CodePage::Windows1252, 0, "\xE2\x82\xAC\xE6\x9D\xB1\xC3\xA9", "C80 CE9 "},
  };
  Open();
  const std::string id = ShowWindow();
  ASSERT_EQ(xvfb_.Run({"xdotool", "windowfocus", "--sync", id}).status, 0);
  Drain();
  for (const Case& c : cases) {
    ScopedCodePage page(c.page);
    if (c.key) {
      PushKeyWithText(c.key, c.text);
    } else {
      SDL_Event typed{};
      typed.type = SDL_TEXTINPUT;
      std::snprintf(typed.text.text, sizeof typed.text.text, "%s", c.text);
      ASSERT_EQ(SDL_PushEvent(&typed), 1);
    }
    // A key press of the run's end: everything before it has been read.
    PushKeyWithText(SDLK_F12, nullptr);
    const auto events = Collect([](const auto& got) { return Has(got, Kind::KeyUp, VK_F12); });
    std::string run = TypedRun(events);
    const std::string end = "K7B=00 ";
    ASSERT_GE(run.size(), end.size());
    ASSERT_EQ(run.substr(run.size() - end.size()), end);
    run.resize(run.size() - end.size());
    EXPECT_EQ(run, c.run) << (c.page == CodePage::Utf8 ? "utf-8: " : "1252: ") << c.text;
  }
}

TEST_F(SdlBackendTest, WheelNotchesAndButtons) {
  Open();
  const std::string id = ShowWindow();
  ASSERT_EQ(xvfb_.Run({"xdotool", "mousemove", "--window", id, "50", "40", "click", "4", "click", "5", "click", "3"})
                .status,
            0);
  const auto events = Collect([](const auto& got) {
    int wheels = 0;
    for (const DisplayEvent& e : got) wheels += e.kind == Kind::Wheel;
    return wheels >= 2 && Has(got, Kind::MouseUp);
  });
  std::vector<int> wheel;
  for (const DisplayEvent& e : events) {
    if (e.kind == Kind::Wheel) {
      wheel.push_back(e.wheel);
      EXPECT_EQ(e.x, 50);
      EXPECT_EQ(e.y, 40);
    }
    if (e.kind == Kind::MouseDown) {
      EXPECT_EQ(e.button, 1);
    }
  }
  EXPECT_EQ(wheel, (std::vector<int>{120, -120}));
}

TEST_F(SdlBackendTest, TitlesArriveAsUtf8AndPlacementPutsTheClientAreaInsideTheFrame) {
  Open();
  const std::string id = ShowWindow();
  display_->SetTitle(kWindow, "Caf\xE9 \x80");
  EXPECT_EQ(xvfb_.Run({"xdotool", "getwindowname", id}).out, "Caf\xC3\xA9 \xE2\x82\xAC\n");
  // Without a window manager the client area is exactly where it was put.
  display_->Place(kWindow, RECT{100, 50, 226, 156}, SIZE{120, 80});
  Drain();
  const std::string geometry = xvfb_.Run({"xdotool", "getwindowgeometry", id}).out;
  EXPECT_NE(geometry.find("Position: 103,73"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Geometry: 120x80"), std::string::npos) << geometry;
  display_->Place(kWindow, RECT{100, 50, 246, 166}, SIZE{140, 90});
  Drain();
  const std::string grown = xvfb_.Run({"xdotool", "getwindowgeometry", id}).out;
  EXPECT_NE(grown.find("Geometry: 140x90"), std::string::npos) << grown;
}

TEST_F(SdlBackendTest, StateChangesThePlatformAskedForAreNotReportedBack) {
  Open();
  const std::string id = ShowWindow();
  display_->SetShowState(kWindow, NativeShowState::Minimized);
  display_->SetShowState(kWindow, NativeShowState::Maximized);
  display_->SetShowState(kWindow, NativeShowState::Normal);
  // Everything the window manager side sends within half a second.
  const auto events = Collect([](const auto&) { return false; }, 500);
  EXPECT_FALSE(Has(events, Kind::StateChanged));
  display_->SetShowState(kWindow, NativeShowState::Hidden);
  Drain();
  EXPECT_NE(xvfb_.Run({"xdotool", "search", "--onlyvisible", "--name", "Probe"}).status, 0);
}

TEST_F(SdlBackendTest, TheCloseButtonIsACloseRequestOfThatWindow) {
  Open();
  const std::string id = ShowWindow();
  ASSERT_TRUE(SendCloseRequest(xvfb_.Display(), id));
  const auto events = Collect([](const auto& got) { return Has(got, Kind::CloseRequest); });
  ASSERT_TRUE(Has(events, Kind::CloseRequest));
  for (const DisplayEvent& e : events) {
    if (e.kind == Kind::CloseRequest) {
      EXPECT_EQ(e.window, kWindow);
    }
  }
  // The window stays until the platform destroys it.
  EXPECT_EQ(xvfb_.Run({"xdotool", "search", "--onlyvisible", "--name", "Probe"}).status, 0);
  display_->DestroyNativeWindow(kWindow);
  Drain();
  EXPECT_NE(xvfb_.Run({"xdotool", "search", "--name", "Probe"}).status, 0);
}

TEST_F(SdlBackendTest, TheIconReachesTheWindowManagerWithItsMask) {
  Open();
  const std::string id = ShowWindow();
  Surface icon;
  icon.Resize(32, 32, 0x0000FF);
  icon.pixels[0] = 0xFF0000;
  std::vector<bool> mask(32 * 32, true);
  mask[1] = false;
  display_->SetIcon(kWindow, icon, mask);
  Drain();
  const std::string property = 
      xvfb_.Run({"xprop", "-id", id, "-notype", "-f", "_NET_WM_ICON", "32c", " = $0, $1, $2, $3, $4\n", "_NET_WM_ICON"})
          .out;
  // Width, height, then ARGB pixels: opaque red, transparent, opaque blue.
  EXPECT_EQ(property, "_NET_WM_ICON = 32, 32, 4294901760, 0, 4278190335\n") << property.substr(0, 120);
}

TEST_F(SdlBackendTest, RaiseBringsTheNativeWindowToTheTop) {
  Open();
  ShowWindow("First");
  NativeWindowShape shape;
  shape.id = kWindow + 1;
  shape.title = "Second";
  shape.outer = RECT{47, 15, 173, 123};
  shape.surfaceSize = SIZE{120, 80};
  display_->CreateNativeWindow(shape);
  display_->SetShowState(shape.id, NativeShowState::Normal);
  ASSERT_EQ(xvfb_.Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "Second"}).status, 0);
  // xwininfo lists the root's children top first.
  auto topmost = [this] {
    const std::string tree = xvfb_.Run({"xwininfo", "-root", "-children"}).out;
    return tree.find("\"First\"") < tree.find("\"Second\"") ? "First" : "Second";
  };
  EXPECT_STREQ(topmost(), "Second");
  display_->Raise(kWindow);
  Drain();
  EXPECT_STREQ(topmost(), "First");
}

TEST_F(SdlBackendTest, ClipboardKeepsAnsiTextAndLineBreaks) {
  ScopedCodePage page(CodePage::Windows1252);
  Open();
  ShowWindow();
  display_->SetClipboardText("line one\r\ncaf\xE9 \x80");
  EXPECT_EQ(display_->GetClipboardText(), "line one\r\ncaf\xE9 \x80");
}

TEST_F(SdlBackendTest, ClipboardCarriesUtf8BothWaysUnderUtf8) {
  ScopedCodePage page(CodePage::Utf8);
  Open();
  ShowWindow();
  const std::string text = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1\r\n\xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x8E\x82";
  display_->SetClipboardText(text);
  EXPECT_EQ(display_->GetClipboardText(), text);
  // What a UTF-8 desktop put there comes in as it is, LF made CR LF.
  SDL_SetClipboardText("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\ncaf\xC3\xA9");
  EXPECT_EQ(display_->GetClipboardText(), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\ncaf\xC3\xA9");
  // A period program's 1252 bytes reach the desktop as what they meant.
  display_->SetClipboardText("caf\xE9 \x80");
  char* native = SDL_GetClipboardText();
  ASSERT_TRUE(native);
  EXPECT_STREQ(native, "caf\xC3\xA9 \xE2\x82\xAC");
  SDL_free(native);
}

// MessageBeep's bell: the X server rings it once per call, heard as a
// desktop hears it (XKB bell notices).
TEST_F(SdlBackendTest, TheBellRingsTheXServersBellOncePerCall) {
  Open();
  ShowWindow();
  BellListener listener(xvfb_.Display());
  ASSERT_TRUE(listener.Listening()) << "the X server has no XKB extension";
  display_->Bell();
  EXPECT_EQ(listener.Rings(1, 5000), 1);
  display_->Bell();
  display_->Bell();
  EXPECT_EQ(listener.Rings(3, 5000), 3);
  EXPECT_EQ(listener.Rings(4, 300), 3) << "no ring without a call";
}

TEST_F(SdlBackendTest, WakeFromAnotherThreadEndsAnEndlessWait) {
  Open();
  ShowWindow();
  std::thread waker([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    display_->Wake();
  });
  display_->Wait(-1);  // returns only because of the wake
  waker.join();
  DisplayEvent e;
  while (display_->PollEvent(e)) EXPECT_NE(e.kind, Kind::CloseRequest);
  // Many wakes before one wait leave at most one pending wake behind.
  for (int i = 0; i < 1000; ++i) display_->Wake();
  display_->Wait(-1);
}

// Before the first window the wait is SDL's own (a helper thread watches
// the descriptor); afterwards it polls the descriptor beside the X
// connection. Either way a readable descriptor ends an endless wait and is
// reported.
TEST_F(SdlBackendTest, AWatchedDescriptorEndsAWaitBeforeAndAfterTheFirstWindow) {
  Open();
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  display_->WatchDescriptor(ends[0]);
  auto waitForByte = [&] {
    std::thread writer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_EQ(write(ends[1], "x", 1), 1);
    });
    // Other events may end a wait first; the descriptor must end one (long
    // before the two seconds that end each wait anyway).
    bool reported = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!reported && std::chrono::steady_clock::now() < deadline) {
      reported = display_->Wait(2000);
      DisplayEvent e;
      while (display_->PollEvent(e)) {
      }
    }
    writer.join();
    char byte;
    EXPECT_EQ(read(ends[0], &byte, 1), 1);
    return reported;
  };
  EXPECT_TRUE(waitForByte()) << "in SDL's own wait";
  ShowWindow();
  EXPECT_TRUE(waitForByte()) << "in the wait on the X connection";
  display_->WatchDescriptor(-1);
  close(ends[0]);
  close(ends[1]);
}

TEST(SdlOpen, NoDisplayIsAClearErrorNotAFallback) {
  setenv("DISPLAY", ":32767", 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  std::string error;
  EXPECT_EQ(SdlDisplay::Open(&error), nullptr);
  EXPECT_EQ(error.rfind("cannot open a display", 0), 0u) << error;
  EXPECT_NE(error.find(":32767"), std::string::npos) << error;
  unsetenv("DISPLAY");
  EXPECT_EQ(SdlDisplay::Open(&error), nullptr);
}

}  // namespace

namespace {

// The same backend under a real window manager (openbox), which minimises,
// maximises and restores windows and reports it.
class SdlWithWindowManager : public SdlBackendTest {
 protected:
  void SetUp() override {
    SdlBackendTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(HaveTool("openbox")) << "openbox is not installed (scripts/packages.txt)";
    openboxLog_ = ::testing::TempDir() + "/openbox_" + std::to_string(getpid()) + ".log";
    ASSERT_GT(xvfb_.Spawn({"openbox"}, {}, openboxLog_), 0);
    // Ready once it puts new windows into frames.
    ASSERT_TRUE(WaitForWindowManager(xvfb_.Display(), 10000)) << "openbox did not start";
  }

  // The window manager's log stays behind only when it explains a failure.
  void TearDown() override {
    if (!openboxLog_.empty() && !HasFailure()) std::remove(openboxLog_.c_str());
    SdlBackendTest::TearDown();
  }

  std::string openboxLog_;

  static std::vector<NativeShowState> States(const std::vector<DisplayEvent>& events) {
    std::vector<NativeShowState> states;
    for (const DisplayEvent& e : events)
      if (e.kind == Kind::StateChanged) states.push_back(e.state);
    return states;
  }
  std::string NetWmState(const std::string& id) { return xvfb_.Run({"xprop", "-id", id, "_NET_WM_STATE"}).out; }

  // Waits (five seconds at most: a safety net, not a speed check) until the
  // window's ICCCM state reads `state` ("Normal", "Iconic").
  bool WaitForWmState(const std::string& id, const std::string& state) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
      if (xvfb_.Run({"xprop", "-id", id, "WM_STATE"}).out.find("window state: " + state) != std::string::npos)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }
};

TEST_F(SdlWithWindowManager, TheUsersStateChangesAreReportedAndThePlatformsOwnAreNot) {
  Open();
  // Resizable: window managers maximise only windows that may change size.
  const std::string id = ShowWindow("Probe", true);

  // The user minimises the window through the window manager.
  ASSERT_EQ(xvfb_.Run({"xdotool", "windowminimize", "--sync", id}).status, 0);
  auto events = Collect([](const auto& got) { return !States(got).empty(); });
  EXPECT_EQ(States(events), std::vector<NativeShowState>{NativeShowState::Minimized});
  // The window manager finishes iconifying (a restore comes from the program
  // later, not in the middle of the window manager's own change).
  ASSERT_TRUE(WaitForWmState(id, "Iconic")) << xvfb_.Run({"xprop", "-id", id, "WM_STATE"}).out;

  // The platform restores it (ShowWindow SW_RESTORE): shown again, and the
  // window manager's answer is not reported back as the user's.
  display_->SetShowState(kWindow, NativeShowState::Normal);
  events = Collect([](const auto&) { return false; }, 700);
  EXPECT_TRUE(States(events).empty());
  EXPECT_EQ(xvfb_.Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "Probe"}).status, 0);

  // The platform maximises it: the window manager shows it maximised.
  display_->SetShowState(kWindow, NativeShowState::Maximized);
  events = Collect([](const auto&) { return false; }, 700);
  EXPECT_TRUE(States(events).empty());
  EXPECT_NE(NetWmState(id).find("_NET_WM_STATE_MAXIMIZED_HORZ"), std::string::npos) << NetWmState(id);

  // The user restores it from the window manager's side.
  ASSERT_TRUE(RequestWindowState(xvfb_.Display(), id, false, "_NET_WM_STATE_MAXIMIZED_VERT",
                                 "_NET_WM_STATE_MAXIMIZED_HORZ"));
  events = Collect([](const auto& got) { return !States(got).empty(); });
  EXPECT_EQ(States(events), std::vector<NativeShowState>{NativeShowState::Normal});
}


// What the platform tells the window manager about its windows.
class SdlTellsTheWindowManager : public SdlWithWindowManager {
 protected:
  static NativeWindowShape Shape(NativeWindowId id, const std::string& title, NativeWindowId owner = 0) {
    NativeWindowShape shape;
    shape.id = id;
    shape.title = title;
    shape.outer = RECT{20, 10, 220, 160};
    shape.surfaceSize = SIZE{192, 124};
    shape.owner = owner;
    return shape;
  }
  std::string Find(const std::string& title, bool visible = true) {
    std::vector<std::string> argv{"xdotool", "search", "--sync"};
    if (visible) argv.push_back("--onlyvisible");
    argv.insert(argv.end(), {"--name", "^" + title + "$"});
    const auto found = xvfb_.Run(argv);
    return found.status == 0 ? found.out.substr(0, found.out.find('\n')) : std::string();
  }
};

TEST_F(SdlTellsTheWindowManager, AnOwnedWindowIsTransientForItsOwner) {
  Open();
  display_->CreateNativeWindow(Shape(kWindow, "Owner"));
  display_->SetShowState(kWindow, NativeShowState::Normal);
  display_->CreateNativeWindow(Shape(kWindow + 1, "Owned", kWindow));
  display_->SetShowState(kWindow + 1, NativeShowState::Normal);
  const std::string owner = Find("Owner"), owned = Find("Owned");
  ASSERT_FALSE(owner.empty());
  ASSERT_FALSE(owned.empty());
  const std::string transient = xvfb_.Run({"xprop", "-id", owned, "WM_TRANSIENT_FOR"}).out;
  const std::size_t hex = transient.find("0x");
  ASSERT_NE(hex, std::string::npos) << transient;
  EXPECT_EQ(std::to_string(std::stoul(transient.substr(hex), nullptr, 16)), owner);
  EXPECT_EQ(xvfb_.Run({"xprop", "-id", owner, "WM_TRANSIENT_FOR"}).out.find("0x"), std::string::npos);
}

TEST_F(SdlTellsTheWindowManager, AWindowShownMinimisedStartsIconicAndARaiseLeavesItSo) {
  Open();
  display_->CreateNativeWindow(Shape(kWindow, "Iconic"));
  display_->SetShowState(kWindow, NativeShowState::Minimized);
  // The platform activates a window it shows minimised.
  display_->Raise(kWindow);
  const std::string id = Find("Iconic", false);
  ASSERT_FALSE(id.empty());
  ASSERT_TRUE(WaitForWmState(id, "Iconic")) << xvfb_.Run({"xprop", "-id", id, "WM_STATE"}).out;
  Collect([](const auto&) { return false; }, 500);
  EXPECT_TRUE(WaitForWmState(id, "Iconic")) << "still iconic after the raise";

  // Restored by the platform: mapped and normal.
  display_->SetShowState(kWindow, NativeShowState::Normal);
  EXPECT_TRUE(WaitForWmState(id, "Normal"));
}

TEST_F(SdlTellsTheWindowManager, TheOuterRectangleIsTheFramesAndTheFrameIsReported) {
  Open();
  display_->CreateNativeWindow(Shape(kWindow, "Framed"));
  NativeFrame frame;
  ASSERT_TRUE(display_->WindowManagerFrame(kWindow, &frame));
  EXPECT_GT(frame.top, frame.bottom) << "a caption on top";
  // The platform sizes the drawn area to what the frame leaves.
  const SIZE inside{200 - frame.left - frame.right, 150 - frame.top - frame.bottom};
  display_->Place(kWindow, RECT{20, 10, 220, 160}, inside);
  display_->SetShowState(kWindow, NativeShowState::Normal);
  const std::string id = Find("Framed");
  ASSERT_FALSE(id.empty());
  ScreenBox outer, client;
  ASSERT_TRUE(WindowOnScreen(xvfb_.Display(), id, true, &outer));
  ASSERT_TRUE(WindowOnScreen(xvfb_.Display(), id, false, &client));
  EXPECT_EQ(outer.x, 20);
  EXPECT_EQ(outer.y, 10);
  EXPECT_EQ(outer.width, 200);
  EXPECT_EQ(outer.height, 150);
  EXPECT_EQ(client.x, 20 + frame.left);
  EXPECT_EQ(client.y, 10 + frame.top);

  // Moved by the program while shown: the frame goes where it asks, and
  // the window manager's answer is no move of the user's.
  display_->Place(kWindow, RECT{60, 40, 260, 190}, inside);
  ScreenBox moved;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  do {
    Collect([](const auto&) { return false; }, 50);
    ASSERT_TRUE(WindowOnScreen(xvfb_.Display(), id, true, &moved));
  } while ((moved.x != 60 || moved.y != 40) && std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(moved.x, 60);
  EXPECT_EQ(moved.y, 40);
  const auto events = Collect([](const auto&) { return false; }, 300);
  for (const DisplayEvent& e : events) EXPECT_NE(e.kind, Kind::Moved) << "at " << e.x << ", " << e.y;
}

TEST_F(SdlBackendTest, WithoutAWindowManagerNoFrameIsReported) {
  Open();
  NativeWindowShape shape;
  shape.id = kWindow;
  shape.title = "Bare";
  shape.outer = RECT{20, 10, 220, 160};
  shape.surfaceSize = SIZE{192, 124};
  display_->CreateNativeWindow(shape);
  NativeFrame frame;
  EXPECT_FALSE(display_->WindowManagerFrame(kWindow, &frame));
}

}  // namespace
