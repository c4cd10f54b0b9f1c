// WinHelp in the platform: which file the viewer is started on (current
// folder, the program's folder, a DOS path, a missing file), HELP_QUIT,
// no viewer at all, and the hook for tests. The viewer here is a fake
// found through PLATFORM_PROGRAMS_DIR that writes down its argument.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/kernel/program_launch.h"
#include "platform/testing/scoped_code_page.h"
#include "platform/testing/scratch_folder.h"
#include "platform/user/user.h"
#include "platform/user/win_help_hook.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, which StartedWith passes on as "not
// started".
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The header line is enough, because WinHelp only has to find the file and the fake viewer never
// reads it.
void Touch(const std::string& path) { std::ofstream(path) << "#HELP 1\n"; }

class WinHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.emplace("win_help", "work");
    root = scratch->Path();
    fs::create_directories(root / "viewer");
    fs::create_directories(root / "drive_c" / "HELP");
    record = (root / "started.txt").string();
    const std::string fake = (root / "viewer" / "winhelp").string();
    // The script writes its arguments, one a line, to a ".part" file and then renames it. The
    // record therefore appears complete or not at all, and the waiting test cannot read half a
    // path. A second argument would show up as a further line and fail the comparison.
    std::ofstream(fake) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << record << ".part && mv " << record << ".part "
                        << record << "\n";
    fs::permissions(fake, fs::perms::owner_all);
    setenv("PLATFORM_PROGRAMS_DIR", (root / "viewer").c_str(), 1);
    setenv("PLATFORM_DRIVE_C", (root / "drive_c").c_str(), 1);
    // With no hook set, WinHelp takes its normal way and starts a program, which is what most of
    // these tests look at.
    SetWinHelpImplementation(nullptr);
  }
  void TearDown() override {
    unsetenv("PLATFORM_PROGRAMS_DIR");
    unsetenv("PLATFORM_DRIVE_C");
    // This file lies in the program's own folder, outside the scratch folder, so it has to be
    // removed by itself.
    if (!programFolderFile.empty()) fs::remove(programFolderFile);
    scratch.reset();
  }

  // The argument the fake viewer was started with ("" when it was not).
  std::string StartedWith() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The viewer runs as a separate process, so its record may come after WinHelp has returned.
    // The wait looks every 10 milliseconds and gives up after five seconds.
    while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string argument = ReadAll(record);
    // Removed once read, so that a second start in the same test is not answered with the first
    // one's record.
    fs::remove(record);
    if (!argument.empty() && argument.back() == '\n') argument.pop_back();
    return argument;
  }

  std::optional<ScratchFolder> scratch;  // its work/ is the current folder
  fs::path root;
  std::string record, programFolderFile;
};

TEST_F(WinHelpTest, BareNameInTheCurrentFolder) {
  Touch((root / "work" / "guide.hlp").string());
  EXPECT_TRUE(WinHelp(0, "guide.hlp", HELP_INDEX, 0));
  EXPECT_EQ(StartedWith(), (root / "work" / "guide.hlp").string());
}

TEST_F(WinHelpTest, BareNameInTheProgramsFolderWhenNotInTheCurrentOne) {
  // The program's folder is shared by test runs, so the process id keeps the name from meeting
  // another run's file or a real one.
  const std::string name = "win_help_test_" + std::to_string(getpid()) + ".hlp";
  programFolderFile = ProgramFolder() + "/" + name;
  Touch(programFolderFile);
  EXPECT_TRUE(WinHelp(0, name.c_str(), HELP_INDEX, 0));
  EXPECT_EQ(StartedWith(), programFolderFile);

  // The name now exists in both folders, so the result shows which one is searched first.
  Touch((root / "work" / name).string());
  EXPECT_TRUE(WinHelp(0, name.c_str(), HELP_INDEX, 0));
  EXPECT_EQ(StartedWith(), (root / "work" / name).string()) << "the current folder comes first";
}

TEST_F(WinHelpTest, MissingFileStillStartsTheViewerWhichReportsIt) {
  // The name is found in neither folder; the viewer is still given the full path it would have in
  // the current folder.
  EXPECT_TRUE(WinHelp(0, "absent.hlp", HELP_INDEX, 0));
  EXPECT_EQ(StartedWith(), (root / "work" / "absent.hlp").string());
}

TEST_F(WinHelpTest, DosPathIsMappedToItsDrive) {
  // Only the folder HELP exists on the drive, not the file, so the mapping must work from the path
  // alone.
  EXPECT_TRUE(WinHelp(0, "C:\\HELP\\guide.hlp", HELP_INDEX, 0));
  EXPECT_EQ(StartedWith(), (root / "drive_c" / "HELP" / "guide.hlp").string());
}

// The drive's folder is the file system's name (UTF-8, "josé"), the help
// file's the program's, in its code page: both reach the viewer whole.
TEST_F(WinHelpTest, DosPathsOfAnyNameReachTheViewerWholeUnderEitherCodePage) {
  const fs::path drive = root / "jos\xC3\xA9";
  setenv("PLATFORM_DRIVE_C", drive.c_str(), 1);
  struct Case {
    CodePage page;
    const char* dosPath;
    const char* fileName;
  };
  // The last two cases name the same file. The byte E9 is "é" in Windows-1252 and must reach the
  // viewer as the two UTF-8 bytes C3 A9, while under UTF-8 those bytes pass through unchanged.
  const Case cases[] = {
      {CodePage::Utf8, "C:\\HELP\\\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.hlp", "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.hlp"},
      {CodePage::Utf8, "C:\\HELP\\caf\xC3\xA9.hlp", "caf\xC3\xA9.hlp"},
      {CodePage::Windows1252, "C:\\HELP\\caf\xE9.hlp", "caf\xC3\xA9.hlp"},
  };
  for (const Case& c : cases) {
    ScopedCodePage page(c.page);
    EXPECT_TRUE(WinHelp(0, c.dosPath, HELP_INDEX, 0));
    EXPECT_EQ(StartedWith(), (drive / "HELP" / c.fileName).string()) << c.dosPath;
  }
}

TEST_F(WinHelpTest, QuitStartsNothing) {
  EXPECT_TRUE(WinHelp(0, "guide.hlp", HELP_QUIT, 0));
  // A viewer started by mistake would need a moment to write its record, so checking at once could
  // miss it.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(record));
}

TEST_F(WinHelpTest, NoViewerMeansFalseAndTheCallerGoesOn) {
  // The work folder exists but holds no program named winhelp, so there is nothing to start.
  setenv("PLATFORM_PROGRAMS_DIR", (root / "work").c_str(), 1);
  EXPECT_FALSE(WinHelp(0, "guide.hlp", HELP_INDEX, 0));
  EXPECT_FALSE(WinHelp(0, "", HELP_INDEX, 0));
}

std::string hookedFile;
UINT hookedCommand = 0;
BOOL RecordingHelp(HWND, LPCSTR file, UINT command, DWORD) {
  // Copied into a string, because the pointer need not stay valid after the call.
  hookedFile = file;
  hookedCommand = command;
  return TRUE;
}

TEST_F(WinHelpTest, HookSeesTheCallInsteadOfAViewer) {
  SetWinHelpImplementation(&RecordingHelp);
  EXPECT_TRUE(WinHelp(0, "quillet.hlp", HELP_INDEX, 0));
  // Setting a hook returns the one before it, so this line checks that the hook was in place and
  // also removes it for later tests.
  EXPECT_EQ(SetWinHelpImplementation(nullptr), &RecordingHelp);
  EXPECT_EQ(hookedFile, "quillet.hlp");
  EXPECT_EQ(hookedCommand, HELP_INDEX);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(record));
}

}  // namespace
