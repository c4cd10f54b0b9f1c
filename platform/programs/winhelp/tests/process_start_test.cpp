// winhelp has a process entry of its own (it reads its command line); it
// still starts as every program does: in the session, with the font memos
// that spare the next start fontconfig's match and FreeType's rendering.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/line_process.h"
#include "platform/testing/wait_until.h"

namespace {

namespace fs = std::filesystem;

bool HoldsAFile(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file()) return true;
  return false;
}

TEST(WinhelpProcess, StartsInTheSessionAndRemembersItsFonts) {
  char templ[] = "/tmp/winhelp-start-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  const fs::path runtime = templ;
  {
    // A file that does not exist: the viewer says so in a message box,
    // drawn in the System font, and waits there until it is killed.
    LineProcess viewer(WINHELP_PATH, {(runtime / "missing.hlp").string()},
                       {{"PLATFORM_DISPLAY", "headless"},
                        {"XDG_RUNTIME_DIR", runtime.string()},
                        {"PLATFORM_SESSION_DIR", (runtime / "session").string()}});
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(runtime / "platform-font-choices"); }))
        << "the font choices are remembered";
    EXPECT_TRUE(WaitUntil([&] { return HoldsAFile(runtime / "platform-fonts"); }))
        << "the realized fonts are remembered";
    EXPECT_TRUE(WaitUntil([&] { return HoldsAFile(runtime / "session"); })) << "it joined the session";
  }
  fs::remove_all(runtime);
}

}  // namespace
