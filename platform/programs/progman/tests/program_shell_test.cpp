// The shell without windows, on temporary folders: requests that keep the
// groups in the data folder and publish valid freedesktop files, bad
// requests that write nothing, a crash-safe groups file, and start-up from
// a damaged one.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/file_system.h"
#include "platform/testing/scoped_code_page.h"
#include "platform/programs/progman/desktop_entries.h"
#include "platform/programs/progman/groups_file.h"
#include "platform/programs/progman/program_shell.h"
#include "platform/programs/progman/tests/desktop_validate.h"
#include "platform/programs/progman/tests/temp_folder.h"

namespace {

// An item's fields are command line, caption, icon file and icon number. The icon file here is the
// program itself.
constexpr const char* kInstallRequest =
    "[CreateGroup(Quillet)][ShowGroup(Quillet,1)]"
    "[AddItem(C:\\QUILLET\\quillet.exe,Quillet,C:\\QUILLET\\quillet.exe,0)]";

// A file that is missing reads as an empty string, just like an empty one, so tests that care
// about the difference also list the folder.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits up to 10 s for a child process to end; kills it after that.
bool EventuallyEnded(pid_t child, int& status) {
  // At 20 ms a turn this makes 500 polls. WNOHANG lets waitpid return at once while the child
  // still runs.
  for (int waited = 0; waited < 10000; waited += 20) {
    if (waitpid(child, &status, WNOHANG) == child) return true;
    usleep(20 * 1000);
  }
  kill(child, SIGKILL);
  // Collects the killed child, so no zombie is left and status tells of a death by signal, not an
  // exit.
  waitpid(child, &status, 0);
  return false;
}

class ProgramShellTest : public ::testing::Test {
 protected:
  // The folders are only named here, not made. A shell that writes must create them, and one that
  // refuses a request must leave the temporary folder without files.
  void SetUp() override {
    setenv("PLATFORM_DRIVE_C", (temp_.path() + "/c").c_str(), 1);
    folders_.data = temp_.path() + "/data/platform-progman";
    folders_.applications = temp_.path() + "/data/applications";
    folders_.directories = temp_.path() + "/data/desktop-directories";
    folders_.mergedMenus = temp_.path() + "/config/menus/applications-merged";
  }
  void TearDown() override { unsetenv("PLATFORM_DRIVE_C"); }

  // desktop-file-validate's verdict on a file: its output, empty when valid.
  static std::string Validate(const std::string& path) {
    std::string out;
    // Errors are joined to the output and the exit code is added as a last line, so one string
    // carries the whole verdict.
    if (FILE* p = popen((std::string(DESKTOP_FILE_VALIDATE) + " '" + path + "' 2>&1; echo rc=$?").c_str(), "r")) {
      char line[1024];
      while (fgets(line, sizeof line, p)) out += line;
      pclose(p);
    }
    // Only a lone line of exit code 0 counts as valid. Any remaining message, or another code, is
    // returned and appears in the failed comparison.
    const std::string findings = ValidatorFindings(out);
    return findings == "rc=0\n" ? std::string() : findings;
  }

  TempFolder temp_;
  ShellFolders folders_;
};

TEST_F(ProgramShellTest, TheInstallersRequestIsKeptAndPublishedAsValidFiles) {
  ProgramShell shell(folders_);
  // Loading succeeds although no groups file exists yet, as on a first start.
  ASSERT_TRUE(shell.Load());
  const ExecuteOutcome out = shell.Execute(kInstallRequest);
  ASSERT_TRUE(out.ok) << out.error;

  const ProgramGroup& group = shell.State().groups.at(0);
  const std::string stem = GroupFileStem(group);
  // The stem holds the group name in lower case and goes on after the last hyphen, so only its
  // beginning is compared.
  EXPECT_EQ(stem.rfind("platform-progman-quillet-", 0), 0u) << stem;
  // The listing is compared whole, so a temporary file left behind would fail the test as surely
  // as a missing one.
  EXPECT_EQ(FilesUnder(temp_.path()),
            "./config/menus/applications-merged/" + stem + ".menu\n"
            "./data/applications/" + ItemFileName(group, group.items.at(0)) + "\n"
            "./data/desktop-directories/" + stem + ".directory\n"
            "./data/platform-progman/groups\n");
  EXPECT_EQ(Read(shell.GroupsFilePath()),
            "platform-progman groups 1\n"
            "group\tQuillet\n"
            "item\tC:\\QUILLET\\quillet.exe\tQuillet\tC:\\QUILLET\\quillet.exe\t0\n");

  const std::string entry = Read(folders_.applications + "/" + ItemFileName(group, group.items[0]));
  EXPECT_NE(entry.find("\nExec=\"" + temp_.path() + "/c/QUILLET/quillet.exe\"\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nPath=" + temp_.path() + "/c/QUILLET\n"), std::string::npos) << entry;
  EXPECT_EQ(Validate(folders_.applications + "/" + ItemFileName(group, group.items[0])), "");
  EXPECT_EQ(Validate(folders_.directories + "/" + stem + ".directory"), "");
}

TEST_F(ProgramShellTest, AwkwardNamesAndPathsStillGiveValidFiles) {
  setenv("PLATFORM_DRIVE_C", (temp_.path() + "/drive c").c_str(), 1);
  ProgramShell shell(folders_);
  // The names are full of characters that mean something to a shell or to a desktop file, and 0xE9
  // is a single-byte accented letter that must be converted. The drive folder has a blank as well.
  const ExecuteOutcome out = shell.Execute(
      "[CreateGroup(\"Caf\xE9 & Co; $HOME `x` 100%\")]"
      "[AddItem(\"C:\\A$B%\\run.exe --flag\",\" Lead & $x\",C:\\A$B%\\pic.png,0)]");
  ASSERT_TRUE(out.ok) << out.error;
  const ProgramGroup& group = shell.State().groups.at(0);
  const std::string entry = folders_.applications + "/" + ItemFileName(group, group.items[0]);
  const std::string text = Read(entry);
  EXPECT_EQ(Validate(entry), "") << text;
  EXPECT_EQ(Validate(folders_.directories + "/" + GroupFileStem(group) + ".directory"), "");
  // Blanks at the start of a value are dropped by readers of desktop files, so the leading one has
  // to be written as \\s.
  EXPECT_NE(text.find("\nName=\\sLead & $x\n"), std::string::npos) << text;
  // Exec is escaped twice: the dollar sign gets a backslash for the quoted argument, and that
  // backslash is doubled for the string value. A percent sign is doubled because it would start a
  // field code. Program and option are quoted separately.
  EXPECT_NE(text.find("\nExec=\"" + temp_.path() + "/drive c/A\\\\$B%%/run.exe\" \"--flag\"\n"), std::string::npos)
      << text;
  // Icon is a plain string and no command, so the same dollar and percent signs stay as they are.
  EXPECT_NE(text.find("\nIcon=" + temp_.path() + "/drive c/A$B%/pic.png\n"), std::string::npos) << text;
}

// Under UTF-8 the names and paths of an installation in any script (whose
// bytes include those Windows-1252 leaves undefined: 東 is E6 9D B1, Ё is
// D0 81) are taken, kept in the groups file, published and read back as
// they are; the drive's folder may have such a name too.
TEST_F(ProgramShellTest, UnderUtf8NamesAndPathsOfAnyScriptAreKeptAndPublishedAsTheyAre) {
  ScopedCodePage page(CodePage::Utf8);
  const std::string drive = temp_.path() + "/jos\xC3\xA9";
  setenv("PLATFORM_DRIVE_C", drive.c_str(), 1);
  const std::string group = "\xE6\x9D\xB1\xE4\xBA\xAC \xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0";  // 東京 Ёлка
  const std::string caption = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1";                     // Ωμέγα
  const std::string program = "C:\\CAF\xC3\x89\\quillet.exe";                              // C:\CAFÉ\quillet.exe
  {
    ProgramShell shell(folders_);
    const ExecuteOutcome out = shell.Execute("[CreateGroup(" + group + ")][AddItem(" + program + "," + caption +
                                             "," + program + ",0)]");
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_EQ(Read(shell.GroupsFilePath()), "platform-progman groups 1\ngroup\t" + group + "\nitem\t" + program +
                                                "\t" + caption + "\t" + program + "\t0\n");
    const ProgramGroup& made = shell.State().groups.at(0);
    const std::string entry = folders_.applications + "/" + ItemFileName(made, made.items.at(0));
    const std::string text = Read(entry);
    EXPECT_NE(text.find("\nName=" + caption + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nExec=\"" + drive + "/CAF\xC3\x89/quillet.exe\"\n"), std::string::npos) << text;
    EXPECT_EQ(Validate(entry), "") << text;
    const std::string directory = Read(folders_.directories + "/" + GroupFileStem(made) + ".directory");
    EXPECT_NE(directory.find("\nName=" + group + "\n"), std::string::npos) << directory;
  }
  ProgramShell again(folders_);
  ASSERT_TRUE(again.Load());
  ASSERT_EQ(again.State().groups.size(), 1u);
  EXPECT_EQ(again.State().groups[0].name, group);
  EXPECT_EQ(again.State().groups[0].items.at(0).caption, caption);
  EXPECT_EQ(again.State().groups[0].items.at(0).commandLine, program);
  // A C1 control, whole or as a stray byte, is refused as a control.
  EXPECT_FALSE(again.Execute("[CreateGroup(X\xC2\x81)]").ok);
  EXPECT_FALSE(again.Execute("[CreateGroup(X\x81)]").ok);
}

TEST_F(ProgramShellTest, GroupsSurviveARestart) {
  {
    // This shell ends with the block, so the second one can know only what was saved to the file.
    ProgramShell shell(folders_);
    ASSERT_TRUE(shell.Execute(kInstallRequest).ok);
    ASSERT_TRUE(shell.Execute("[CreateGroup(Second)][AddItem(C:\\S\\s.exe)]").ok);
  }
  ProgramShell again(folders_);
  ASSERT_TRUE(again.Load());
  ASSERT_EQ(again.State().groups.size(), 2u);
  EXPECT_EQ(again.State().groups[0].items.at(0).caption, "Quillet");
  EXPECT_EQ(again.State().groups[1].items.at(0).commandLine, "C:\\S\\s.exe");
  // The active group does not survive: the next request names its group.
  EXPECT_FALSE(again.Execute("[AddItem(C:\\S\\t.exe)]").ok);
}

TEST_F(ProgramShellTest, BadRequestsWriteNothing) {
  // The second request begins with a valid command, so a bad command must undo or hold back the
  // good ones before it. Others try to leave the folders by way of a group or item name, and the
  // last is 65536 characters without a bracket.
  const std::string bad[] = {
      "[CreateGroup(X)",
      "[CreateGroup(X)][Format(C:)]",
      "[CreateGroup(../../../tmp/evil)]",
      "[CreateGroup(/etc)]",
      "[CreateGroup(X)][AddItem(C:\\x.exe,../../x)]",
      "[CreateGroup(X\x01)]",
      std::string(64 * 1024, 'x'),
  };
  {
    ProgramShell fresh(folders_);
    for (const std::string& request : bad) EXPECT_FALSE(fresh.Execute(request).ok) << request.substr(0, 60);
    // Not even an empty groups file may appear when the first request is refused.
    EXPECT_EQ(FilesUnder(temp_.path()), "");
  }
  ProgramShell shell(folders_);
  ASSERT_TRUE(shell.Execute(kInstallRequest).ok);
  const std::string before = FilesUnder(temp_.path());
  const std::string groups = Read(shell.GroupsFilePath());
  // The same requests are tried again with a group present, since now there are files that could
  // be changed. Folder listing, file contents and state in memory must all stay the same.
  for (const std::string& request : bad) EXPECT_FALSE(shell.Execute(request).ok) << request.substr(0, 60);
  EXPECT_EQ(FilesUnder(temp_.path()), before);
  EXPECT_EQ(Read(shell.GroupsFilePath()), groups);
  EXPECT_EQ(shell.State().groups.size(), 1u);
}

// The real file system, failing one chosen step.
class FailingFileSystem : public FileSystem {
 public:
  enum class Step { None, Write, Sync, Rename, Unlink };
  Step failing = Step::None;
  long Open(const std::string& p, OpenIntent i) override { return real_.Open(p, i); }
  long Read(long h, void* b, std::size_t n) override { return real_.Read(h, b, n); }
  long Write(long h, const void* b, std::size_t n) override {
    if (failing == Step::Write) return real_.Write(h, b, n / 2) >= 0 ? -ENOSPC : -EIO;  // half written
    return real_.Write(h, b, n);
  }
  long Sync(long h) override { return failing == Step::Sync ? -EIO : real_.Sync(h); }
  long Close(long h) override { return real_.Close(h); }
  long Unlink(const std::string& p) override { return failing == Step::Unlink ? -EACCES : real_.Unlink(p); }
  long Rename(const std::string& f, const std::string& t) override {
    return failing == Step::Rename ? -EIO : real_.Rename(f, t);
  }
  long Link(const std::string& e, const std::string& n) override { return real_.Link(e, n); }
  long MakeDirectory(const std::string& p) override { return real_.MakeDirectory(p); }

 private:
  FileSystem& real_ = RealFileSystem();
};

TEST_F(ProgramShellTest, AFailedSaveKeepsTheOldGroupsFileAndChangesNothing) {
  ProgramShell shell(folders_);
  ASSERT_TRUE(shell.Execute(kInstallRequest).ok);
  const std::string groups = Read(shell.GroupsFilePath());
  const std::string files = FilesUnder(temp_.path());
  FailingFileSystem failing;
  for (auto step : {FailingFileSystem::Step::Write, FailingFileSystem::Step::Sync, FailingFileSystem::Step::Rename}) {
    failing.failing = step;
    // Installed for the one request only, and the previous file system is put back before this
    // local object goes away.
    FileSystem* previous = SetFileSystem(&failing);
    const ExecuteOutcome out = shell.Execute("[CreateGroup(Other)]");
    SetFileSystem(previous);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(Read(shell.GroupsFilePath()), groups);
    EXPECT_EQ(FilesUnder(temp_.path()), files);  // no temporary file left either
    // The group Other must not stay in memory either, or the shell would show a group that is lost
    // at the next start.
    EXPECT_EQ(shell.State().groups.size(), 1u);
  }
}

TEST_F(ProgramShellTest, ADamagedGroupsFileIsKeptAsideAndItsGoodLinesAreUsed) {
  ASSERT_EQ(system(("mkdir -p '" + folders_.data + "'").c_str()), 0);
  const std::string damaged =
      "platform-progman groups 1\n"
      "group\tGood\n"
      "item\tC:\\G\\g.exe\tG\t\t0\n"
      "item\tC:\\G\\h.exe\tH\t\tnot-a-number\n"
      "group\t../bad\n"
      "item\tC:\\B\\b.exe\tB\t\t0\n"
      "garbage\n";
  std::ofstream(folders_.data + "/groups", std::ios::binary) << damaged;
  ProgramShell shell(folders_);
  ASSERT_TRUE(shell.Load());
  ASSERT_EQ(shell.State().groups.size(), 1u);
  EXPECT_EQ(shell.State().groups[0].name, "Good");
  ASSERT_EQ(shell.State().groups[0].items.size(), 1u);
  EXPECT_EQ(Read(folders_.data + "/groups.damaged"), damaged);

  // Each later damaged file is kept under a name of its own; none replaces
  // one kept before.
  std::ofstream(folders_.data + "/groups", std::ios::binary) << "not a groups file\n";
  ASSERT_TRUE(shell.Load());
  EXPECT_TRUE(shell.State().groups.empty());
  std::ofstream(folders_.data + "/groups", std::ios::binary) << "nor this\n";
  ASSERT_TRUE(shell.Load());
  EXPECT_EQ(Read(folders_.data + "/groups.damaged"), damaged);
  EXPECT_EQ(Read(folders_.data + "/groups.damaged.2"), "not a groups file\n");
  EXPECT_EQ(Read(folders_.data + "/groups.damaged.3"), "nor this\n");
  EXPECT_EQ(access((folders_.data + "/groups").c_str(), F_OK), -1);
}

// A file system that refuses to open one path for reading, as the kernel
// does for a file without read permission (the tests may run as root).
class UnreadablePath final : public FileSystem {
 public:
  explicit UnreadablePath(std::string path) : path_(std::move(path)) {}
  long Open(const std::string& path, OpenIntent intent) override {
    if (path == path_ && intent == OpenIntent::ReadOnly) return -EACCES;
    return real_.Open(path, intent);
  }
  long Read(long h, void* b, std::size_t n) override { return real_.Read(h, b, n); }
  long Write(long h, const void* b, std::size_t n) override { return real_.Write(h, b, n); }
  long Sync(long h) override { return real_.Sync(h); }
  long Close(long h) override { return real_.Close(h); }
  long Unlink(const std::string& p) override { return real_.Unlink(p); }
  long Rename(const std::string& f, const std::string& t) override { return real_.Rename(f, t); }
  long Link(const std::string& e, const std::string& n) override { return real_.Link(e, n); }
  long MakeDirectory(const std::string& p) override { return real_.MakeDirectory(p); }

 private:
  std::string path_;
  FileSystem& real_ = RealFileSystem();
};

// A groups file that is there but cannot be read (no read permission, a
// folder of that name) is never written over: every request is refused
// (the installer gets a negative acknowledgement) until the file can be
// read again, and then the request adds to the groups it holds.
TEST_F(ProgramShellTest, AnUnreadableGroupsFileIsNeverWrittenOver) {
  const std::string threeGroups =
      "platform-progman groups 1\ngroup\tOne\ngroup\tTwo\ngroup\tThree\n";
  enum Kind { NoReadPermission, Folder };
  for (Kind kind : {NoReadPermission, Folder}) {
    SCOPED_TRACE(kind == Folder ? "a folder" : "no read permission");
    ASSERT_EQ(system(("rm -rf '" + folders_.data + "' && mkdir -p '" + folders_.data + "'").c_str()), 0);
    const std::string path = folders_.data + "/groups";
    if (kind == Folder) {
      ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
      std::ofstream(path + "/inside", std::ios::binary) << "kept";
    } else {
      std::ofstream(path, std::ios::binary) << threeGroups;
    }
    UnreadablePath refusing(path);
    FileSystem* previous = SetFileSystem(kind == NoReadPermission ? &refusing : nullptr);
    ProgramShell shell(folders_);
    std::string error;
    EXPECT_FALSE(shell.Load(&error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    for (int attempt = 0; attempt < 2; ++attempt) {
      const ExecuteOutcome out = shell.Execute(kInstallRequest);
      EXPECT_FALSE(out.ok);
      EXPECT_NE(out.error.find("cannot be read"), std::string::npos) << out.error;
    }
    EXPECT_NE(shell.DeleteGroup("One").error.find("cannot be read"), std::string::npos);
    SetFileSystem(previous);
    if (kind == Folder) {
      EXPECT_EQ(Read(path + "/inside"), "kept");
      ASSERT_EQ(system(("rm -rf '" + path + "'").c_str()), 0);
      std::ofstream(path, std::ios::binary) << threeGroups;
    } else {
      EXPECT_EQ(Read(path), threeGroups);
    }
    // Mended: the next request finds the three groups and adds its own.
    const ExecuteOutcome out = shell.Execute(kInstallRequest);
    EXPECT_TRUE(out.ok) << out.error;
    EXPECT_EQ(shell.State().groups.size(), 4u);
    ProgramShell reread(folders_);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.State().groups.size(), 4u);
  }
}

// The installer's request with blanks in the folder and the group, against
// files planted where the shell writes: links to other files of the user
// and FIFOs at the names its temporary files used to have. Each is left as
// it was, each victim is byte-identical, and the request is carried out
// within seconds.
TEST_F(ProgramShellTest, PlantedLinksAndFifosAreNeitherWrittenThroughNorWaitedOn) {
  // Each kind catches another mistake: writing through a link changes its victim, creating through
  // a dangling link makes a new file, and opening a FIFO for writing waits until somebody reads
  // it.
  enum Kind { LinkToVictim, DanglingLink, Fifo };
  struct Plant {
    std::string at;
    Kind kind;
  };
  // The item has no command line or icon here, yet the file published by the full request is
  // looked up under the same name. The file names must therefore depend on the names of group and
  // item alone.
  const ProgramGroup group{"My Reminders", {}};
  const ProgramItem item{"", "Quillet", "", 0};
  const std::string stem = GroupFileStem(group);
  const std::string groupsNew = folders_.data + "/groups.new";
  const std::string entryNew = folders_.applications + "/" + ItemFileName(group, item) + ".new";
  const std::string directoryNew = folders_.directories + "/" + stem + ".directory.new";
  const std::string menuNew = folders_.mergedMenus + "/" + stem + ".menu.new";
  // The second round gives each of the four places another kind of plant than the first.
  const std::vector<std::vector<Plant>> rounds = {
      {{groupsNew, LinkToVictim}, {entryNew, LinkToVictim}, {directoryNew, DanglingLink}, {menuNew, Fifo}},
      {{groupsNew, Fifo}, {entryNew, Fifo}, {directoryNew, LinkToVictim}, {menuNew, DanglingLink}},
  };
  const std::string victims = temp_.path() + "/victims";
  for (const std::vector<Plant>& plants : rounds) {
    // Everything from the previous round is removed, so the request starts without groups each
    // time. The folders are made here because the plants must be in place before the shell runs.
    ASSERT_EQ(system(("rm -rf '" + temp_.path() + "/data' '" + temp_.path() + "/config' '" + victims +
                      "' && mkdir -p '" + victims + "' '" + folders_.data + "' '" + folders_.applications + "' '" +
                      folders_.directories + "' '" + folders_.mergedMenus + "'")
                         .c_str()),
              0);
    // A victim has the number of its plant. For a dangling link this path is never created, and a
    // FIFO does not use it.
    auto victimOf = [&](size_t i) { return victims + "/victim" + std::to_string(i); };
    for (size_t i = 0; i < plants.size(); ++i) {
      if (plants[i].kind == LinkToVictim) std::ofstream(victimOf(i), std::ios::binary) << "precious " << i << "\n";
      if (plants[i].kind == Fifo)
        ASSERT_EQ(mkfifo(plants[i].at.c_str(), 0600), 0);
      else
        ASSERT_EQ(symlink(victimOf(i).c_str(), plants[i].at.c_str()), 0);
    }
    // Taken after the victims are written, so a file created through a dangling link shows as an
    // extra line later.
    const std::string before = FilesUnder(victims);

    // In a child process, so that a shell that waited on a FIFO can be ended.
    const pid_t child = fork();
    if (child == 0) {
      ProgramShell shell(folders_);
      const ExecuteOutcome out = shell.Execute(
          "[CreateGroup(My Reminders)][ShowGroup(My Reminders,1)]"
          "[AddItem(C:\\Quillet Reminder\\quillet.exe,Quillet,C:\\Quillet Reminder\\quillet.exe,0)]");
      // _exit skips the destructors and exit handlers, so the child does not tear down the fixture
      // it shares with the parent. The files must therefore be complete when Execute returns.
      _exit(out.ok ? 0 : 1);
    }
    int status = -1;
    EXPECT_TRUE(EventuallyEnded(child, status)) << "the shell waited on a planted FIFO";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(FilesUnder(victims), before);
    for (size_t i = 0; i < plants.size(); ++i) {
      struct stat info {};
      // lstat looks at the link itself; stat would follow it, and would fail on the dangling one.
      ASSERT_EQ(lstat(plants[i].at.c_str(), &info), 0) << plants[i].at;
      EXPECT_TRUE(plants[i].kind == Fifo ? S_ISFIFO(info.st_mode) : S_ISLNK(info.st_mode)) << plants[i].at;
      if (plants[i].kind == LinkToVictim) {
        EXPECT_EQ(Read(victimOf(i)), "precious " + std::to_string(i) + "\n");
      } else if (plants[i].kind == DanglingLink) {
        EXPECT_NE(access(victimOf(i).c_str(), F_OK), 0) << victimOf(i);
      }
    }
    // The request was carried out in full.
    EXPECT_NE(Read(folders_.data + "/groups").find("group\tMy Reminders\n"), std::string::npos);
    EXPECT_NE(Read(folders_.applications + "/" + ItemFileName(group, item)).find("\nName=Quillet\n"),
              std::string::npos);
    EXPECT_NE(Read(folders_.directories + "/" + stem + ".directory").find("\nName=My Reminders\n"),
              std::string::npos);
    EXPECT_NE(Read(folders_.mergedMenus + "/" + stem + ".menu").find("<Menu>"), std::string::npos);
  }
}

// A groups file that is a symbolic link (to a file kept elsewhere, as
// dotfile managers do) stays a link; the file it leads to gets the groups.
TEST_F(ProgramShellTest, ALinkedGroupsFileStaysALinkAndItsTargetIsWritten) {
  const std::string kept = temp_.path() + "/dotfiles/progman-groups";
  ASSERT_EQ(system(("mkdir -p '" + folders_.data + "' '" + temp_.path() + "/dotfiles'").c_str()), 0);
  std::ofstream(kept, std::ios::binary) << "platform-progman groups 1\ngroup\tOld\n";
  const std::string link = folders_.data + "/groups";
  // A relative link counts from the folder that holds it: two levels up from data/platform-progman
  // is the temporary folder, where dotfiles lies.
  ASSERT_EQ(symlink("../../dotfiles/progman-groups", link.c_str()), 0);
  ProgramShell shell(folders_);
  ASSERT_TRUE(shell.Load());
  ASSERT_TRUE(shell.Execute("[CreateGroup(New)]").ok);
  struct stat info {};
  ASSERT_EQ(lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  // Old is still there, so the groups were read through the link before the new one was added and
  // written back.
  EXPECT_EQ(Read(kept), "platform-progman groups 1\ngroup\tOld\ngroup\tNew\n");
  // No temporary file is left, next to the link or to its target.
  EXPECT_EQ(FilesUnder(temp_.path() + "/dotfiles"), "./progman-groups\n");
  EXPECT_EQ(FilesUnder(folders_.data), "");  // the link is no regular file
}

// The files a shell's folders should hold for these groups: the groups
// file, and each group's directory entry and merged menu and each item's
// desktop entry (only the names and captions count).
std::set<std::string> FilesFor(const std::vector<ProgramGroup>& groups) {
  std::set<std::string> files = {"./data/platform-progman/groups"};
  for (const ProgramGroup& group : groups) {
    files.insert("./config/menus/applications-merged/" + GroupFileStem(group) + ".menu");
    files.insert("./data/desktop-directories/" + GroupFileStem(group) + ".directory");
    for (const ProgramItem& item : group.items) files.insert("./data/applications/" + ItemFileName(group, item));
  }
  return files;
}

std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

ProgramGroup Names(const char* group, std::vector<const char*> captions) {
  ProgramGroup g{group, {}};
  for (const char* caption : captions) g.items.push_back(ProgramItem{"", caption, "", 0});
  return g;
}

constexpr const char* kThreeGroups =
    "[CreateGroup(Games)][AddItem(C:\\G\\sol.exe,Solitaire)][AddItem(C:\\G\\mine.exe,Minesweeper)]"
    "[CreateGroup(Empty)]";

// Deleting through a request and through the window's calls: each time the
// groups file is saved and exactly the deleted group's or item's menu files
// are gone; a group deleted and made again in one request keeps its own.
TEST_F(ProgramShellTest, DeletedGroupsAndItemsTakeTheirMenuFilesAlong) {
  ProgramShell shell(folders_);
  ASSERT_TRUE(shell.Execute(kInstallRequest).ok);
  ASSERT_TRUE(shell.Execute(kThreeGroups).ok);
  ASSERT_EQ(Lines(FilesUnder(temp_.path())),
            FilesFor({Names("Quillet", {"Quillet"}), Names("Games", {"Solitaire", "Minesweeper"}), Names("Empty", {})}));
  struct Step {
    const char* what;
    std::function<ExecuteOutcome(ProgramShell&)> run;
    std::vector<ProgramGroup> left;
  };
  const Step steps[] = {
      {"DeleteItem requested", [](ProgramShell& s) { return s.Execute("[ShowGroup(games,1)][DeleteItem(solitaire)]"); },
       {Names("Quillet", {"Quillet"}), Names("Games", {"Minesweeper"}), Names("Empty", {})}},
      {"an item deleted in the window", [](ProgramShell& s) { return s.DeleteItem("QUILLET", "quillet"); },
       {Names("Quillet", {}), Names("Games", {"Minesweeper"}), Names("Empty", {})}},
      {"DeleteGroup and CreateGroup of the same name",
       [](ProgramShell& s) { return s.Execute("[DeleteGroup(Games)][CreateGroup(Games)]"); },
       {Names("Quillet", {}), Names("Empty", {}), Names("Games", {})}},
      {"DeleteGroup requested", [](ProgramShell& s) { return s.Execute("[DeleteGroup(Empty)]"); },
       {Names("Quillet", {}), Names("Games", {})}},
      {"a group deleted in the window", [](ProgramShell& s) { return s.DeleteGroup("games"); },
       {Names("Quillet", {})}},
      {"the last group", [](ProgramShell& s) { return s.Execute("[DeleteGroup(Quillet,0)]"); }, {}},
  };
  for (const Step& step : steps) {
    const ExecuteOutcome out = step.run(shell);
    EXPECT_TRUE(out.ok) << step.what << ": " << out.error;
    EXPECT_EQ(Lines(FilesUnder(temp_.path())), FilesFor(step.left)) << step.what;
    std::string names;
    for (const ProgramGroup& group : shell.State().groups) {
      names += group.name + "{";
      for (const ProgramItem& item : group.items) names += item.caption + ";";
      names += "}";
    }
    std::string expected;
    for (const ProgramGroup& group : step.left) {
      expected += group.name + "{";
      for (const ProgramItem& item : group.items) expected += item.caption + ";";
      expected += "}";
    }
    EXPECT_EQ(names, expected) << step.what;
    EXPECT_EQ(Read(shell.GroupsFilePath()), FormatGroups(shell.State())) << step.what;
  }
  EXPECT_EQ(Read(shell.GroupsFilePath()), "platform-progman groups 1\n");
}

// A delete that is refused, or whose save fails, changes nothing: not the
// groups, not the groups file, not the menu files. One whose menu files
// cannot be removed is saved and reported as failed.
TEST_F(ProgramShellTest, AFailedDeleteChangesNothingAndAnUnremovableMenuFileIsReported) {
  ProgramShell shell(folders_);
  ASSERT_TRUE(shell.Execute(kInstallRequest).ok);
  ASSERT_TRUE(shell.Execute(kThreeGroups).ok);
  const std::string groups = Read(shell.GroupsFilePath());
  const std::string files = FilesUnder(temp_.path());
  const std::function<ExecuteOutcome(ProgramShell&)> deletes[] = {
      [](ProgramShell& s) { return s.Execute("[DeleteGroup(Games)]"); },
      [](ProgramShell& s) { return s.Execute("[ShowGroup(Games,1)][DeleteItem(Solitaire)]"); },
      [](ProgramShell& s) { return s.DeleteGroup("Games"); },
      [](ProgramShell& s) { return s.DeleteItem("Games", "Solitaire"); },
  };
  FailingFileSystem failing;
  for (auto step : {FailingFileSystem::Step::Write, FailingFileSystem::Step::Sync, FailingFileSystem::Step::Rename}) {
    failing.failing = step;
    for (const auto& run : deletes) {
      FileSystem* previous = SetFileSystem(&failing);
      const ExecuteOutcome out = run(shell);
      SetFileSystem(previous);
      EXPECT_FALSE(out.ok);
      EXPECT_EQ(Read(shell.GroupsFilePath()), groups);
      EXPECT_EQ(FilesUnder(temp_.path()), files);
      EXPECT_EQ(shell.State().groups.size(), 3u);
    }
  }
  for (const ExecuteOutcome& out : {shell.DeleteGroup("Missing"), shell.DeleteItem("Games", "Missing"),
                                    shell.DeleteItem("Missing", "Solitaire"), shell.Execute("[DeleteGroup(Missing)]")}) {
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.error.empty());
  }
  EXPECT_EQ(Read(shell.GroupsFilePath()), groups);
  EXPECT_EQ(FilesUnder(temp_.path()), files);

  failing.failing = FailingFileSystem::Step::Unlink;
  FileSystem* previous = SetFileSystem(&failing);
  const ExecuteOutcome out = shell.DeleteGroup("Games");
  SetFileSystem(previous);
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.error.find("the desktop's menus could not be updated: "), std::string::npos) << out.error;
  EXPECT_EQ(shell.State().groups.size(), 2u);
  EXPECT_EQ(Read(shell.GroupsFilePath()), FormatGroups(shell.State()));
}

TEST(GroupsFile, FormatAndParseAgree) {
  ScopedCodePage page(CodePage::Windows1252);
  ShellState state;
  state.groups.push_back(ProgramGroup{"Caf\xE9", {ProgramItem{"C:\\A\\a.exe x", "A \x80", "C:\\A\\a.ico", 3}}});
  state.groups.push_back(ProgramGroup{"Empty", {}});
  ShellState back;
  int skipped = -1;
  setenv("PLATFORM_DRIVE_C", "/c", 1);
  ASSERT_TRUE(ParseGroups(FormatGroups(state), back, &skipped));
  unsetenv("PLATFORM_DRIVE_C");
  EXPECT_EQ(skipped, 0);
  EXPECT_EQ(FormatGroups(back), FormatGroups(state));
  EXPECT_EQ(FormatGroups(state).find("Caf\xC3\xA9"), 32u);  // stored as UTF-8
}

}  // namespace
