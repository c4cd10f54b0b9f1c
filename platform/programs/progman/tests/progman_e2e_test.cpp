// End to end on a private Xvfb: install.exe started from the distribution
// folder with no shell running brings progman up (the platform starts it
// for the installer's DDE initiate); after Install the group and the item
// are in progman's window and in valid freedesktop files; Enter in progman
// starts the reminder in the installed folder; the group deleted there
// leaves the window and the desktop's menus; over a groups file that
// cannot be read the install's group is refused and the file kept.
// Screenshots of progman and of its question are written to the build
// folder.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <climits>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installer/install_texts.h"
#include "platform/testing/xvfb_session.h"
#include "platform/testing/xwd_image.h"
#include "platform/gdi/png_writer.h"
#include "platform/programs/progman/tests/child_process.h"
#include "platform/programs/progman/tests/desktop_exec_split.h"
#include "platform/programs/progman/tests/desktop_validate.h"
#include "platform/programs/progman/tests/temp_folder.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

class ProgmanEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!xvfb_.Start(1024, 768, &error)) GTEST_SKIP() << "no X server for this test: " << error;
    for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(HaveTool(tool)) << tool << " is not installed";
    session_ = temp_.path() + "/session";
    drive_ = temp_.path() + "/c";
    for (const std::string& folder : {session_, drive_}) ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    env_ = {{"PLATFORM_SESSION_DIR", session_},
            {"XDG_DATA_HOME", temp_.path() + "/data"},
            {"XDG_CONFIG_HOME", temp_.path() + "/config"},
            {"PLATFORM_DRIVE_C", drive_},
            {"PLATFORM_PROGRAMS_DIR", PROGMAN_FOLDER},
            {"PLATFORM_DISPLAY", ""},
            {"PLATFORM_SHELL", ""},
            {"PLATFORM_PROGMAN_DIR", ""},
            {"PLATFORM_SCALE", "1"}};
    setenv("PLATFORM_SESSION_DIR", session_.c_str(), 1);  // for spy
  }
  void TearDown() override {
    // Close what is still open (the reminder, progman) as a user would.
    for (const std::string& line : SpyLines())
      if (Field(line, 4) == "0x0000") RunChild({SPY_PATH, "post", Field(line, 3), "0x0010", "0", "0"});
    const bool ended = EventuallyTrue([&] { return FilesUnder(session_).empty(); });
    EXPECT_TRUE(ended) << FilesUnder(session_);
    if (!ended)
      for (const std::string& line : SpyLines()) kill(std::stoi(Field(line, 1)), SIGKILL);
    unsetenv("PLATFORM_SESSION_DIR");
  }

  static std::string Field(const std::string& line, int index) {
    std::istringstream in(line);
    std::string field;
    for (int i = 0; i <= index && std::getline(in, field, '\t'); ++i) {
    }
    return field;
  }
  std::vector<std::string> SpyLines() {
    std::vector<std::string> lines;
    std::istringstream in(RunChild({SPY_PATH, "list"}).out);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
  }
  // The X window of a title (a regular expression), waiting for it to show.
  std::string XWindow(const std::string& title) {
    const auto found = xvfb_.Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", title}, 15000);
    return Trimmed(found.out.substr(0, found.out.find('\n')));
  }
  void PressEnterIn(const std::string& window) {
    ASSERT_FALSE(window.empty());
    ASSERT_EQ(xvfb_.Run({"xdotool", "windowfocus", "--sync", window}).status, 0);
    ASSERT_EQ(xvfb_.Run({"xdotool", "key", "Return"}).status, 0);
  }
  // Once an item was started: the working folder of the reminder it
  // started ("" with a failure when it did not come up).
  std::string StartedReminderFolder() {
    if (XWindow("^Quillet \\(The Reminder Program\\)").empty()) {
      ADD_FAILURE() << "the reminder did not start: " << Read(temp_.path() + "/installer.err");
      return {};
    }
    std::string reminderPid;
    for (const std::string& line : SpyLines())
      if (line.rfind("window\t", 0) == 0 && Field(line, 2) == "quillet.exe") reminderPid = Field(line, 1);
    char cwd[PATH_MAX] = {};
    if (reminderPid.empty() || readlink(("/proc/" + reminderPid + "/cwd").c_str(), cwd, sizeof cwd - 1) <= 0) {
      ADD_FAILURE() << "no working folder for the reminder's process '" << reminderPid << "'";
      return {};
    }
    return cwd;
  }
  // The installer, started from the distribution folder, and the
  // windows of the installer and of the progman its initiate brought up.
  struct Started {
    pid_t installer = -1;
    std::string installWindow;
    std::string progmanWindow;
  };
  void StartInstaller(Started* started) {
    const std::string dist = DIST_FOLDER;
    started->installer =
        xvfb_.Spawn({"/usr/bin/env", "-C", dist, dist + "/install.exe"}, env_, temp_.path() + "/installer.err");
    started->installWindow = XWindow("^Quillet Installation$");
    ASSERT_FALSE(started->installWindow.empty()) << Read(temp_.path() + "/installer.err");
    started->progmanWindow = XWindow("^Program Manager$");
    ASSERT_FALSE(started->progmanWindow.empty()) << Read(temp_.path() + "/installer.err");
  }
  std::string Validate(const std::string& path) {
    const ChildRun run = RunChild({DESKTOP_FILE_VALIDATE, path});
    const std::string findings = ValidatorFindings(run.out);
    return run.exitCode == 0 ? findings : findings + "exit code " + std::to_string(run.exitCode);
  }

  void Screenshot(const std::string& window, const std::string& name) {
    const std::string xwd = temp_.path() + "/" + name + ".xwd";
    ASSERT_EQ(xvfb_.Run({"xwd", "-silent", "-id", window, "-out", xwd}).status, 0);
    Surface shot;
    std::string error;
    ASSERT_TRUE(ReadXwd(Read(xwd), &shot, &error)) << error;
    EXPECT_TRUE(WritePng(shot, std::string(SCREENSHOT_FOLDER) + "/" + name + ".png", &error)) << error;
  }
  // Keys typed on the focused window, as a user types them.
  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "20"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    ASSERT_EQ(xvfb_.Run(argv).status, 0);
  }
  void Type(const std::string& text) {
    ASSERT_EQ(xvfb_.Run({"xdotool", "type", "--delay", "20", text}).status, 0);
  }
  // Empties the focused entry and types `text` into it.
  void Retype(const std::string& text) {
    std::vector<std::string> keys{"End"};
    keys.insert(keys.end(), 20, "BackSpace");
    Keys(keys);
    Type(text);
  }

  // Installs over a shell whose groups file exists and cannot be read
  // (`makeUnreadable` puts it at the path given): the installer shows the
  // shell's refusal, not "Installation Complete", and the groups file,
  // with everything else in the shell's data folder, is as it was.
  void InstallOverUnreadableGroups(const std::function<void(const std::string&)>& makeUnreadable) {
    const std::string data = temp_.path() + "/data/platform-progman";
    for (const std::string& folder : {temp_.path() + "/data", data}) ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    makeUnreadable(data + "/groups");
    // Every name, kind, mode, size and time of change in the data folder.
    const auto snapshot = [&] { return RunChild({"find", data, "-printf", "%P %y %m %s %T@\n"}).out; };
    const std::string before = snapshot();

    Started started;
    ASSERT_NO_FATAL_FAILURE(StartInstaller(&started));
    PressEnterIn(started.installWindow);
    const std::string box = XWindow("^Error$");
    ASSERT_FALSE(box.empty()) << Read(temp_.path() + "/installer.err");
    // The box's text: the STATIC child of the installer's window "Error".
    const std::vector<std::string> lines = SpyLines();
    std::string boxWindow, boxText;
    for (const std::string& line : lines)
      if (line.rfind("window\t", 0) == 0 && Field(line, 2) == "install.exe" && Field(line, 7) == "Error")
        boxWindow = Field(line, 3);
    for (const std::string& line : lines)
      if (line.rfind("window\t", 0) == 0 && Field(line, 4) == boxWindow && Field(line, 5) == "STATIC")
        boxText = Field(line, 7);
    EXPECT_EQ(boxText, install_texts::kGroupNotCreated) << Read(temp_.path() + "/installer.err");
    PressEnterIn(box);
    EXPECT_NE(xvfb_.WaitExit(started.installer, 15000), -1) << Read(temp_.path() + "/installer.err");

    // The files were copied; the groups were not written over, nor anything
    // published for the refused group.
    EXPECT_EQ(access((drive_ + "/QUILLET/quillet.exe").c_str(), F_OK), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(FilesUnder(temp_.path() + "/data/applications"), "");
    std::vector<std::string> rows;
    for (const std::string& line : SpyLines())
      if (line.rfind("row\t", 0) == 0) rows.push_back(Field(line, 3));
    EXPECT_TRUE(rows.empty()) << rows.size() << " rows in progman's lists";
  }

  XvfbSession xvfb_;
  TempFolder temp_;
  std::string session_;
  std::string drive_;
  std::map<std::string, std::string> env_;
};

TEST_F(ProgmanEndToEnd, TheInstallerBringsTheShellUpAndItsItemStartsTheReminder) {
  // The installer's initiate is answered by the progman it brings up.
  Started started;
  ASSERT_NO_FATAL_FAILURE(StartInstaller(&started));
  const auto& [installer, installWindow, progmanWindow] = started;

  PressEnterIn(installWindow);  // the Install button has the focus
  PressEnterIn(XWindow("^Done$"));
  EXPECT_EQ(xvfb_.WaitExit(installer, 15000), 0) << Read(temp_.path() + "/installer.err");
  for (const char* file : {"quillet.exe", "quillet.hlp", "todo.db"})
    EXPECT_EQ(access((drive_ + "/QUILLET/" + file).c_str(), F_OK), 0) << file;

  // The group and the item in progman's window ...
  std::vector<std::string> rows;
  for (const std::string& line : SpyLines())
    if (line.rfind("row\t", 0) == 0) rows.push_back(Field(line, 3));
  EXPECT_EQ(rows, (std::vector<std::string>{"Quillet", "Quillet"}));
  // ... and in the desktop's menus.
  const std::string applications = temp_.path() + "/data/applications";
  const std::string entries = FilesUnder(applications);
  ASSERT_EQ(std::count(entries.begin(), entries.end(), '\n'), 1) << entries;
  const std::string entry = applications + "/" + entries.substr(2, entries.size() - 3);
  EXPECT_EQ(Validate(entry), "");
  EXPECT_NE(Read(entry).find("\nExec=\"" + drive_ + "/QUILLET/quillet.exe\"\n"), std::string::npos) << Read(entry);
  EXPECT_NE(Read(entry).find("\nPath=" + drive_ + "/QUILLET\n"), std::string::npos) << Read(entry);
  EXPECT_NE(FilesUnder(temp_.path() + "/config/menus/applications-merged").find(".menu"), std::string::npos);

  // A screenshot of progman, as the user sees it now.
  Screenshot(progmanWindow, "progman-e2e");

  // Enter in progman starts the reminder in the installed folder.
  PressEnterIn(progmanWindow);
  EXPECT_EQ(StartedReminderFolder(), drive_ + "/QUILLET");

  // The group deleted in progman (Tab to the groups, Delete, Yes in the
  // question) leaves its window and the desktop's menus.
  ASSERT_EQ(xvfb_.Run({"xdotool", "windowfocus", "--sync", progmanWindow}).status, 0);
  Keys({"Tab", "Delete"});
  const std::string question = XWindow("^Delete$");
  ASSERT_FALSE(question.empty());
  Screenshot(question, "progman-delete-e2e");
  ASSERT_EQ(xvfb_.Run({"xdotool", "windowfocus", "--sync", question}).status, 0);
  Keys({"y"});
  EXPECT_TRUE(EventuallyTrue([&] {
    return FilesUnder(applications).empty() && FilesUnder(temp_.path() + "/data/desktop-directories").empty() &&
           FilesUnder(temp_.path() + "/config/menus/applications-merged").empty();
  }));
  rows.clear();
  for (const std::string& line : SpyLines())
    if (line.rfind("row\t", 0) == 0) rows.push_back(Field(line, 3));
  EXPECT_TRUE(rows.empty()) << rows.size();
}

// As a new user: a fresh home folder (drive C:, and the desktop's folders
// under it), a directory and a group name with blanks, typed into the
// installer. The desktop entry's Exec, split by the desktop-entry rules,
// names the installed program, and the item starts the reminder there.
TEST_F(ProgmanEndToEnd, AFolderAndAGroupWithBlanksInAFreshHome) {
  const std::string home = temp_.path() + "/home";
  ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
  env_["HOME"] = home;
  for (const char* unset : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "PLATFORM_DRIVE_C"}) env_[unset] = "";
  Started started;
  ASSERT_NO_FATAL_FAILURE(StartInstaller(&started));
  const auto& [installer, installWindow, progmanWindow] = started;

  ASSERT_EQ(xvfb_.Run({"xdotool", "windowfocus", "--sync", installWindow}).status, 0);
  Keys({"Tab", "Tab"});  // from Install past Cancel to Directory
  Retype("C:\\Quillet Reminder");
  Keys({"Tab"});
  Retype("My Reminders");
  Screenshot(installWindow, "installer-blanks-e2e");
  Keys({"Tab", "Return"});  // round to Install, and press it
  PressEnterIn(XWindow("^Done$"));
  EXPECT_EQ(xvfb_.WaitExit(installer, 15000), 0) << Read(temp_.path() + "/installer.err");
  const std::string folder = home + "/Quillet Reminder";
  for (const char* file : {"quillet.exe", "quillet.hlp", "todo.db"})
    EXPECT_EQ(access((folder + "/" + file).c_str(), F_OK), 0) << file;

  std::vector<std::string> rows;
  for (const std::string& line : SpyLines())
    if (line.rfind("row\t", 0) == 0) rows.push_back(Field(line, 3));
  EXPECT_EQ(rows, (std::vector<std::string>{"My Reminders", "Quillet"}));

  // The desktop entry, in the fresh home's own applications folder.
  const std::string applications = home + "/.local/share/applications";
  const std::string entries = FilesUnder(applications);
  ASSERT_EQ(std::count(entries.begin(), entries.end(), '\n'), 1) << entries;
  const std::string entry = applications + "/" + entries.substr(2, entries.size() - 3);
  EXPECT_EQ(Validate(entry), "");
  const std::string text = Read(entry);
  const size_t exec = text.find("\nExec=");
  ASSERT_NE(exec, std::string::npos) << text;
  const std::string value = text.substr(exec + 6, text.find('\n', exec + 1) - exec - 6);
  const auto argv = SplitExecValue(value);
  ASSERT_TRUE(argv.has_value()) << value;
  EXPECT_EQ(*argv, std::vector<std::string>{folder + "/quillet.exe"}) << value;
  EXPECT_NE(FilesUnder(home + "/.config/menus/applications-merged").find(".menu"), std::string::npos);
  Screenshot(progmanWindow, "progman-blanks-e2e");

  // The item starts the reminder in its folder.
  PressEnterIn(progmanWindow);
  EXPECT_EQ(StartedReminderFolder(), folder);
}

// The shell's groups file cannot be read: in its place a folder (a file of
// mode 000 is read by root, a folder is not a file for anyone) ...
TEST_F(ProgmanEndToEnd, AGroupsFolderInPlaceOfTheFileIsKeptAndTheInstallRefused) {
  InstallOverUnreadableGroups([&](const std::string& groups) {
    ASSERT_EQ(mkdir(groups.c_str(), 0700), 0);
    std::ofstream(groups + "/inside", std::ios::binary) << "precious\n";
  });
  EXPECT_EQ(Read(temp_.path() + "/data/platform-progman/groups/inside"), "precious\n");
}

// ... or a pipe of that name (no file to read, and one that a save would
// replace: root catches that way what mode 000 shows for another user) ...
TEST_F(ProgmanEndToEnd, APipeNamedGroupsIsKeptAndTheInstallRefused) {
  InstallOverUnreadableGroups(
      [&](const std::string& groups) { ASSERT_EQ(mkfifo(groups.c_str(), 0600), 0); });
}

// ... or a file of mode 000 with three groups in it.
TEST_F(ProgmanEndToEnd, AGroupsFileOfMode000IsKeptAndTheInstallRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
  const std::string text = "platform-progman groups 1\ngroup\tOne\ngroup\tTwo\ngroup\tThree\n";
  InstallOverUnreadableGroups([&](const std::string& groups) {
    std::ofstream(groups, std::ios::binary) << text;
    ASSERT_EQ(chmod(groups.c_str(), 0), 0);
  });
  const std::string groups = temp_.path() + "/data/platform-progman/groups";
  ASSERT_EQ(chmod(groups.c_str(), 0600), 0);
  EXPECT_EQ(Read(groups), text);
}

}  // namespace
