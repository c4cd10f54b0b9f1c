// Choosing the display: the start option over PLATFORM_DISPLAY over the
// default, the real display; refusals name what asked; never a silent
// headless run, neither from the program entry's choice nor from the
// display accessor.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/display/program_display.h"
#include "platform/testing/scoped_env.h"

namespace {

// An empty option hands the choice to the setting, and an empty setting counts as unset: the
// second row expects the same name and source as the first.
TEST(DisplayChoice, TheOptionWinsThenTheSettingThenTheRealDisplay) {
  const struct {
    const char* option;
    const char* setting;  // PLATFORM_DISPLAY; nullptr: unset
    const char* name;
    const char* source;
  } cases[] = {
      {"", nullptr, "sdl", "the default (PLATFORM_DISPLAY unset)"},
      {"", "", "sdl", "the default (PLATFORM_DISPLAY unset)"},
      {"", "headless", "headless", "PLATFORM_DISPLAY"},
      {"", "sdl", "sdl", "PLATFORM_DISPLAY"},
      {"headless", "sdl", "headless", "the program's start option"},
      {"sdl", "headless", "sdl", "the program's start option"},
  };
  for (const auto& c : cases) {
    ScopedEnv setting("PLATFORM_DISPLAY", c.setting);
    const DisplayRequest request = RequestedDisplay(c.option);
    EXPECT_EQ(request.name, c.name) << c.option << "/" << (c.setting ? c.setting : "(unset)");
    EXPECT_EQ(request.source, c.source) << c.option << "/" << (c.setting ? c.setting : "(unset)");
  }
}

TEST(DisplayChoice, PlatformDisplayHeadlessOpensTheHeadlessBackend) {
  ScopedEnv setting("PLATFORM_DISPLAY", "headless");
  std::string error;
  auto display = OpenDisplay(RequestedDisplay(), &error);
  // Stops the test here on a null display, which the next line would dereference.
  ASSERT_NE(display, nullptr) << error;
  EXPECT_EQ(std::string(display->Name()), "headless");
}

TEST(DisplayChoice, AnUnknownNameIsRefusedNamingWhatAskedForIt) {
  // In the second row the setting holds a usable name, yet the option's bad one is refused rather
  // than passed over.
  const struct {
    const char* option;
    const char* setting;
    const char* named;
  } cases[] = {
      {"", "teletype", "PLATFORM_DISPLAY names \"teletype\""},
      {"teletype", "headless", "the program's start option names \"teletype\""},
  };
  for (const auto& c : cases) {
    ScopedEnv setting("PLATFORM_DISPLAY", c.setting);
    const DisplayRequest request = RequestedDisplay(c.option);
    // RequestedDisplay hands an unknown name on unchanged; the refusal comes from OpenDisplay.
    EXPECT_FALSE(IsDisplayBackendName(request.name));
    std::string error;
    EXPECT_EQ(OpenDisplay(request, &error), nullptr);
    // A search from the back that starts at position 0 can match only there, so this checks the
    // prefix.
    EXPECT_EQ(error.rfind("cannot open a display", 0), 0u) << error;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

// No X server at DISPLAY: the default is the real display, so this is an
// error that says so, never a headless backend in its place.
class NoScreen : public ::testing::Test {
 protected:
  // These are set before each test body runs. The Wayland and driver variables are cleared because
  // SDL could otherwise open a screen without the X server.
  ScopedEnv display_{"DISPLAY", ":32767"};
  ScopedEnv wayland_{"WAYLAND_DISPLAY", nullptr};
  ScopedEnv driver_{"SDL_VIDEODRIVER", nullptr};
  ScopedEnv setting_{"PLATFORM_DISPLAY", nullptr};
};

TEST_F(NoScreen, AnUnsetSettingAsksForTheRealDisplayAndSaysThereIsNone) {
  std::string error;
  EXPECT_EQ(OpenDisplay(RequestedDisplay(), &error), nullptr);
  EXPECT_EQ(error.rfind("cannot open a display", 0), 0u) << error;
  EXPECT_NE(error.find("PLATFORM_DISPLAY unset"), std::string::npos) << error;
}

TEST_F(NoScreen, TheDisplayAccessorStopsTheProgramInsteadOfGoingHeadless) {
  // This style runs the test binary again for the child instead of continuing from a bare fork, so
  // the fixture's environment is set up there afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit has to happen inside Display(): if it returned, the child would print "opened" and
  // fail both the exit code and the pattern.
  EXPECT_EXIT(
      {
        UseDisplay(nullptr);
        std::fprintf(stderr, "opened %s\n", Display().Name());
      },
      ::testing::ExitedWithCode(1), "cannot open a display.*PLATFORM_DISPLAY unset.*on first use");
}

TEST_F(NoScreen, TheDisplayAccessorOpensWhatPlatformDisplayNames) {
  // Declared after the fixture's own setting, so it overrides the unset value for this test.
  ScopedEnv headless("PLATFORM_DISPLAY", "headless");
  UseDisplay(nullptr);
  EXPECT_EQ(std::string(Display().Name()), "headless");
  // Drops the headless display, so that a later test does not find it already open.
  UseDisplay(nullptr);
}

}  // namespace
