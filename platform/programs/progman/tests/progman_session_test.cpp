// progman as a real process in a private session (headless display, XDG
// folders and drive C in a temporary folder), talked to by the scripted DDE
// client (dde_client.cpp) and inspected with spy: conversations, execute
// acknowledgements, bad requests, the automatic start of the shell (also
// with thousands of groups to republish), the groups in its window across
// runs, an item started in its folder, and groups and items deleted by
// request and by the Delete key.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/programs/progman/desktop_entries.h"
#include "platform/programs/progman/tests/child_process.h"
#include "platform/programs/progman/tests/temp_folder.h"

namespace {

// What the scripted client prints for an initiate that got exactly one acknowledgement. Tests put
// it in front of the output they expect from the script's later lines.
constexpr const char* kAnswered = "acks 1\nack progman progman\n";

// A file that does not exist or cannot be opened reads as "", not as an error, so a test can poll
// for a file that another process has yet to write.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One window line of "spy list".
struct SpyWindow {
  // The fields stay text as spy printed them; pid becomes a number only where a process has to be
  // killed.
  std::string pid, module, hwnd, parent, className, title;
  std::vector<std::string> rows;
};

// The session, the display setting, drive C and the XDG folders are passed on through this
// process's own environment, so a test must change a setting before it starts the client that is
// to see it. A shell brought up by one client outlives it and serves the next, until CloseShell
// ends it.
class ProgmanSession : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = temp_.path() + "/session";
    drive_ = temp_.path() + "/c";
    for (const std::string& folder : {session_, drive_, temp_.path() + "/data", temp_.path() + "/config"})
      ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << folder;
    setenv("PLATFORM_SESSION_DIR", session_.c_str(), 1);
    setenv("PLATFORM_DISPLAY", "headless", 1);
    setenv("XDG_DATA_HOME", (temp_.path() + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (temp_.path() + "/config").c_str(), 1);
    setenv("PLATFORM_DRIVE_C", drive_.c_str(), 1);
    setenv("PLATFORM_PROGRAMS_DIR", PROGMAN_FOLDER, 1);
    // A value left over from the caller's environment would decide which shell is started; the
    // tests count on the default unless they set one themselves.
    unsetenv("PLATFORM_SHELL");
    unsetenv("PLATFORM_PROGMAN_DIR");
  }
  void TearDown() override {
    // The shell is closed while PLATFORM_SESSION_DIR is still set, because spy needs it to find
    // this session's windows.
    CloseShell();
    for (const char* name : {"PLATFORM_SESSION_DIR", "PLATFORM_DISPLAY", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                             "PLATFORM_DRIVE_C", "PLATFORM_PROGRAMS_DIR", "PLATFORM_SHELL"})
      unsetenv(name);
  }

  // Runs one script in a new client process and returns its output once the client has ended. No
  // conversation carries over to the next call, so a script that executes something begins with
  // its own initiate.
  std::string Client(const std::string& script) {
    const std::string path = temp_.path() + "/script.txt";
    // The stream is a temporary that closes at the end of this statement, so the whole script is
    // on disk before the client opens it.
    std::ofstream(path, std::ios::binary) << script;
    const ChildRun run = RunChild({DDE_CLIENT, path});
    EXPECT_EQ(run.exitCode, 0);
    return run.out;
  }

  std::string Spy(std::vector<std::string> args) {
    args.insert(args.begin(), SPY_PATH);
    return RunChild(args).out;
  }

  // Takes a snapshot; a later change in the shell is seen only by calling this again. A row line
  // carries no link to its list here: it goes to the window line read last, so the order of spy's
  // output matters.
  std::vector<SpyWindow> Windows() {
    std::vector<SpyWindow> windows;
    std::istringstream in(Spy({"list"}));
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> f;
      // Splitting keeps an empty field between two tabs but yields none after a trailing tab:
      // "a\t\tb" gives three fields, "a\tb\t" only two. The size checks below guard the indexes
      // for that reason.
      std::istringstream fields(line);
      std::string field;
      while (std::getline(fields, field, '\t')) f.push_back(field);
      if (f.size() >= 9 && f[0] == "window")
        windows.push_back(SpyWindow{f[1], f[2], f[3], f[4], f[5], f[7], {}});
      else if (f.size() >= 4 && f[0] == "row" && !windows.empty())
        windows.back().rows.push_back(f[3]);
    }
    return windows;
  }

  // Returns a pointer into the caller's vector, valid only as long as that vector, or nullptr when
  // there are too few matches. nth counts from 0 and goes down only on a window of the right
  // class: with 1, the first LISTBOX lowers it to 0 and the second is returned.
  const SpyWindow* Find(const std::vector<SpyWindow>& windows, const std::string& className, int nth = 0) {
    for (const SpyWindow& w : windows)
      if (w.className == className && nth-- == 0) return &w;
    return nullptr;
  }

  // Being a set, this counts a process once even if it has several such windows, and comparing two
  // sets tells whether the same process is still running.
  std::set<std::string> ShellProcesses() {
    std::set<std::string> pids;
    for (const SpyWindow& w : Windows())
      if (w.className == "ProgmanWindow") pids.insert(w.pid);
    return pids;
  }

  // Closes progman like a user would and waits until the session is empty
  // (the last process out removes its files).
  void CloseShell() {
    for (const SpyWindow& w : Windows())
      if (w.className == "ProgmanWindow") Spy({"post", w.hwnd, "0x0010", "0", "0"});
    // The posted message only asks the shell to close, so the session folder is polled until the
    // shell has really gone.
    const bool gone = EventuallyTrue([&] { return FilesUnder(session_).empty(); });
    EXPECT_TRUE(gone) << "the session did not end: " << FilesUnder(session_);
    // A shell that ignored the request has already failed the test; it is killed so that it does
    // not live on after the temporary folder is removed.
    if (!gone)
      for (const SpyWindow& w : Windows()) kill(std::stoi(w.pid), SIGKILL);
  }

  std::string GroupsFile() { return Read(temp_.path() + "/data/platform-progman/groups"); }

  // Every file the shell keeps or publishes (not the session's).
  std::string PublishedFiles() { return FilesUnder(temp_.path() + "/data") + FilesUnder(temp_.path() + "/config"); }

  TempFolder temp_;
  std::string session_;
  std::string drive_;
};

TEST_F(ProgmanSession, InitiatesForProgmanOrAnyAreAnsweredAndExecutesAcknowledged) {
  struct Case {
    const char* app;
    const char* topic;
    bool answered;
  };
  const Case cases[] = {
      {"progman", "progman", true}, {"0", "0", true},         {"PROGMAN", "0", true},
      {"0", "ProgMan", true},       {"other", "progman", false}, {"progman", "other", false},
  };
  // Goes up only after an answered case, so the four answered ones create G0 to G3 without a gap.
  // Both unanswered cases send the name G4, which must not turn up in the groups file.
  int group = 0;
  for (const Case& c : cases) {
    const std::string name = "G" + std::to_string(group);
    const std::string out = Client(std::string("initiate ") + c.app + " " + c.topic + "\n" +
                                    "execute [CreateGroup(" + name + ")]\nterminate\n");
    if (c.answered) {
      // The answer's atoms are the client's own while it holds them, in its spelling.
      std::string lower = out;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_EQ(lower, std::string(kAnswered) + "execute-ack 0x8000 yes\nterminated\nend\n") << c.app << " " << c.topic;
      ++group;
    } else {
      // The execute and the terminate are sent even without a conversation, and the client reports
      // no-server for each of the two.
      EXPECT_EQ(out, "acks 0\nno-server\nno-server\nend\n") << c.app << " " << c.topic;
    }
  }
  EXPECT_EQ(GroupsFile(), "platform-progman groups 1\ngroup\tG0\ngroup\tG1\ngroup\tG2\ngroup\tG3\n");
  EXPECT_EQ(ShellProcesses().size(), 1u);
}

TEST_F(ProgmanSession, BadExecuteStringsGetNegativeAcksAndChangeNothing) {
  ASSERT_EQ(Client("initiate progman progman\n"
                   "execute [CreateGroup(Quillet)][ShowGroup(Quillet,1)]"
                   "[AddItem(C:\\QUILLET\\quillet.exe,Quillet,C:\\QUILLET\\quillet.exe,0)]\n"),
            std::string(kAnswered) + "execute-ack 0x8000 yes\nend\n");
  const std::string apps = FilesUnder(temp_.path() + "/data/applications");
  const std::string files = PublishedFiles();
  const std::string groups = GroupsFile();
  const std::string out = Client(
      "initiate progman progman\n"
      "execute [CreateGroup(Other)\n"
      "execute [CreateGroup(Other)]]\n"
      "execute [DeleteGroup(Quillet)][CreateGroup(Other)][ReplaceItem(Quillet)]\n"
      "execute [CreateGroup(../../../evil)]\n"
      "execute [CreateGroup(/etc)]\n"
      "execute [CreateGroup(Other)][AddItem(C:\\A\\b.exe,../../x)]\n"
      "execute [CreateGroup(Other\\x0a)]\n"
      "execute [CreateGroup(Other)]\\x0d\\x0a\n"
      "execute [CreateGroup(Other)][AddItem(x.exe)]\n"
      "junk 65536 1\n"
      "unterminated 300\n"
      "execute [CreateGroup(Other)]\n"
      "terminate\n");
  std::string expected = kAnswered;
  for (int i = 0; i < 11; ++i) expected += "execute-ack 0x0000 yes\n";
  expected += "execute-ack 0x8000 yes\nterminated\nend\n";
  EXPECT_EQ(out, expected);
  // Only the last, good request changed the groups.
  EXPECT_EQ(GroupsFile(), groups + "group\tOther\n");
  // ... and published only the new group's menu files.
  EXPECT_EQ(FilesUnder(temp_.path() + "/data/applications"), apps);
  EXPECT_NE(PublishedFiles(), files);
}

TEST_F(ProgmanSession, ABroadcastInitiateStartsTheShellUnlessTheSettingTurnsItOff) {
  struct Case {
    const char* setting;  // nullptr: unset
    bool starts;
  };
  // Must outlive the loop, since one of the cases holds a pointer into it.
  const std::string path = std::string(PROGMAN_FOLDER) + "/progman";
  const Case cases[] = {{nullptr, true}, {"progman", true}, {path.c_str(), true}, {"none", false}};
  for (const Case& c : cases) {
    if (c.setting)
      setenv("PLATFORM_SHELL", c.setting, 1);
    else
      unsetenv("PLATFORM_SHELL");
    const std::string out = Client("initiate progman progman\n");
    EXPECT_EQ(out, c.starts ? std::string(kAnswered) + "end\n" : "acks 0\nend\n") << (c.setting ? c.setting : "unset");
    // Counted after the client has ended, so a shell found here lives on without the conversation
    // that started it.
    EXPECT_EQ(ShellProcesses().size(), c.starts ? 1u : 0u) << (c.setting ? c.setting : "unset");
    // Each case has to begin without a shell: one left running would answer the initiate even
    // under the setting "none".
    CloseShell();
  }
  // Nothing was started with the setting "none": the session ended with the client.
  EXPECT_EQ(FilesUnder(session_), "");
}

TEST_F(ProgmanSession, ARunningShellIsUsedAndASecondOneEndsAtOnce) {
  ASSERT_EQ(Client("initiate progman progman\n"), std::string(kAnswered) + "end\n");
  const std::set<std::string> shells = ShellProcesses();
  ASSERT_EQ(shells.size(), 1u);
  EXPECT_EQ(Client("initiate 0 0\n"), std::string(kAnswered) + "end\n");
  const ChildRun second = RunChild({std::string(PROGMAN_FOLDER) + "/progman"});
  EXPECT_EQ(second.exitCode, 0);
  // The same process id as before: the second run neither replaced the first shell nor added a
  // window of its own.
  EXPECT_EQ(ShellProcesses(), shells);
}

TEST_F(ProgmanSession, GroupsAreShownInTheWindowAndKeptAcrossRuns) {
  // Alpha is shown last, so the second list holds Alpha's items although "Beta, too" was created
  // after it. The quotes keep the comma inside the name. The first item has no caption and is
  // listed by its file name, one.
  ASSERT_EQ(Client("initiate progman progman\n"
                   "execute [CreateGroup(Alpha)][AddItem(C:\\A\\one.exe)][AddItem(C:\\A\\two.exe,Second)]"
                   "[CreateGroup(\"Beta, too\")][AddItem(C:\\B\\three.exe)][ShowGroup(Alpha,1)]\n"),
            std::string(kAnswered) + "execute-ack 0x8000 yes\nend\n");
  std::vector<SpyWindow> windows = Windows();
  // A second LISTBOX implies a first, so this check also covers the lookups of list 0 below.
  ASSERT_NE(Find(windows, "LISTBOX", 1), nullptr);
  EXPECT_EQ(Find(windows, "ProgmanWindow")->title, "Program Manager");
  EXPECT_EQ(Find(windows, "LISTBOX", 0)->rows, (std::vector<std::string>{"Alpha", "Beta, too"}));
  EXPECT_EQ(Find(windows, "LISTBOX", 1)->rows, (std::vector<std::string>{"one", "Second"}));
  ASSERT_EQ(Client("initiate progman progman\nexecute [ShowGroup(\"beta, TOO\",1)]\n"),
            std::string(kAnswered) + "execute-ack 0x8000 yes\nend\n");
  EXPECT_EQ(Find(Windows(), "LISTBOX", 1)->rows, std::vector<std::string>{"three"});

  CloseShell();
  ASSERT_EQ(Client("initiate progman progman\n"), std::string(kAnswered) + "end\n");
  windows = Windows();
  ASSERT_NE(Find(windows, "LISTBOX", 1), nullptr);
  EXPECT_EQ(Find(windows, "LISTBOX", 0)->rows, (std::vector<std::string>{"Alpha", "Beta, too"}));
  // Beta's items were on show when the shell closed, yet the new run begins with those of the
  // first group: the groups are kept, the choice of group is not.
  EXPECT_EQ(Find(windows, "LISTBOX", 1)->rows, (std::vector<std::string>{"one", "Second"}));
}

TEST_F(ProgmanSession, EnterOnAnItemStartsItInItsOwnFolder) {
  const std::string folder = drive_ + "/APP";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(std::system(("cp '" + std::string(START_PROBE) + "' '" + folder + "/probe.exe'").c_str()), 0);
  ASSERT_EQ(Client("initiate progman progman\nexecute [CreateGroup(P)][AddItem(C:\\APP\\probe.exe,Probe)]\n"),
            std::string(kAnswered) + "execute-ack 0x8000 yes\nend\n");
  const auto windows = Windows();  // kept: Find points into it
  const SpyWindow* items = Find(windows, "LISTBOX", 1);
  ASSERT_NE(items, nullptr);
  // The key goes to the second list, which holds the items, not to the list of groups.
  Spy({"keys", items->hwnd, "ENTER"});
  // The item runs as a process of its own, so its report is polled for. The text must equal the
  // folder exactly, which also rules out a file only partly written.
  EXPECT_TRUE(EventuallyTrue([&] { return Read(folder + "/probe.txt") == folder; })) << Read(folder + "/probe.txt");
}

// FIFOs and a link planted at the names the shell's temporary files used
// to have: the shell answers the installer's request within seconds, and
// the file behind the link is untouched.
TEST_F(ProgmanSession, PlantedFifosAndLinksDoNotHoldTheShell) {
  const std::string data = temp_.path() + "/data/platform-progman";
  const std::string applications = temp_.path() + "/data/applications";
  const std::string directories = temp_.path() + "/data/desktop-directories";
  // Made before the shell first runs, so that the planted names are already there when it comes to
  // write its files.
  for (const std::string& folder : {data, applications, directories}) ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // These two serve only to work out file names, with the functions that name the published files;
  // the shell gets its group and item from the request below.
  const ProgramGroup group{"My Reminders", {}};
  const ProgramItem item{"", "Quillet", "", 0};
  const std::string fifos[] = {data + "/groups.new", applications + "/" + ItemFileName(group, item) + ".new"};
  // Opening a FIFO for writing normally blocks until someone reads from it, and nobody here does,
  // so a shell that opened one of these names would hang.
  for (const std::string& fifo : fifos) ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string victim = temp_.path() + "/victim";
  std::ofstream(victim, std::ios::binary) << "precious\n";
  const std::string link = directories + "/" + GroupFileStem(group) + ".directory.new";
  // A plain open for writing follows the link and would truncate or overwrite the victim's text.
  ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);

  const std::string script = temp_.path() + "/script.txt";
  std::ofstream(script, std::ios::binary)
      << "initiate progman progman\n"
         "execute [CreateGroup(My Reminders)][AddItem(C:\\Quillet Reminder\\quillet.exe,Quillet)]\n";
  // Run directly rather than through Client in order to pass a time limit: a shell that hangs then
  // shows up as a missing acknowledgement, not as a test that never ends.
  const ChildRun run = RunChild({DDE_CLIENT, script}, 10000);
  EXPECT_EQ(run.out, std::string(kAnswered) + "execute-ack 0x8000 yes\nend\n");
  EXPECT_EQ(Read(victim), "precious\n");
  for (const std::string& fifo : fifos) {
    // lstat looks at the name itself without opening it, so the check cannot block and shows that
    // the FIFO was neither removed nor replaced.
    struct stat info {};
    EXPECT_TRUE(lstat(fifo.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) << fifo;
  }
  // The item line holds the command line, caption, icon path and icon index. The request gave no
  // icon, hence the two tabs in a row and the index 0.
  EXPECT_EQ(GroupsFile(), "platform-progman groups 1\ngroup\tMy Reminders\n"
                          "item\tC:\\Quillet Reminder\\quillet.exe\tQuillet\t\t0\n");
}

// DeleteItem and DeleteGroup from a client: positive acknowledgements when
// done, negative when there is nothing of that name; then the Delete key
// in the shell's window, confirmed with Y in its question. Each time the
// groups file and the published menu files follow.
TEST_F(ProgmanSession, DeleteRequestsAndTheDeleteKeyRemoveGroupsItemsAndTheirMenuFiles) {
  ASSERT_EQ(Client("initiate progman progman\n"
                   "execute [CreateGroup(Quillet)][ShowGroup(Quillet,1)]"
                   "[AddItem(C:\\QUILLET\\quillet.exe,Quillet,C:\\QUILLET\\quillet.exe,0)]"
                   "[AddItem(C:\\QUILLET\\notes.exe,Notes)]\n"
                   "execute [CreateGroup(Spare)][AddItem(C:\\S\\s.exe,Spare)]\n"),
            std::string(kAnswered) + "execute-ack 0x8000 yes\nexecute-ack 0x8000 yes\n" + "end\n");
  const ProgramGroup quillet{"Quillet", {ProgramItem{"", "Quillet", "", 0}}};
  const std::string quilletEntry = ItemFileName(quillet, quillet.items[0]);
  ASSERT_NE(PublishedFiles().find(quilletEntry), std::string::npos);
  EXPECT_EQ(Client("initiate progman progman\n"
                   "execute [ShowGroup(Quillet,1)][DeleteItem(Quillet)]\n"
                   "execute [DeleteItem(Quillet)]\n"
                   "execute [DeleteGroup(Spare)]\n"
                   "execute [DeleteGroup(Spare)]\n"
                   "terminate\n"),
            std::string(kAnswered) +
                "execute-ack 0x8000 yes\nexecute-ack 0x0000 yes\nexecute-ack 0x8000 yes\nexecute-ack 0x0000 yes\n"
                "terminated\nend\n");
  EXPECT_EQ(GroupsFile(), "platform-progman groups 1\ngroup\tQuillet\nitem\tC:\\QUILLET\\notes.exe\tNotes\t\t0\n");
  EXPECT_EQ(PublishedFiles().find(quilletEntry), std::string::npos);
  EXPECT_EQ(PublishedFiles().find(GroupFileStem(ProgramGroup{"Spare", {}})), std::string::npos);

  // The Delete key on the Groups list, and Y in the question it asks.
  const auto windows = Windows();
  const SpyWindow* groups = Find(windows, "LISTBOX", 0);
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(groups->rows, std::vector<std::string>{"Quillet"});
  Spy({"keys", groups->hwnd, "TAB"});  // from the items to the groups
  Spy({"keys", groups->hwnd, "DELETE"});
  std::string box;
  ASSERT_TRUE(EventuallyTrue([&] {
    for (const SpyWindow& w : Windows())
      if (w.title == "Delete") box = w.hwnd;
    return !box.empty();
  }));
  Spy({"keys", box, "Y"});
  EXPECT_TRUE(EventuallyTrue([&] { return GroupsFile() == "platform-progman groups 1\n"; })) << GroupsFile();
  EXPECT_TRUE(EventuallyTrue([&] { return PublishedFiles() == "./platform-progman/groups\n"; })) << PublishedFiles();
  EXPECT_TRUE(Find(Windows(), "LISTBOX", 0)->rows.empty());
}

// A shell that starts with thousands of groups to republish, started by
// the initiate of a client (as the installer's is): it answers once its
// window is up, before the groups are republished, carries out the request
// while it republishes, and nobody's stderr calls it stopped, hung or late.
// Its menus go to memory: on a disk every file is synced, thousands of times.
TEST_F(ProgmanSession, AShellStartedWithThousandsOfGroupsAnswersTheInitiateThatStartedIt) {
  constexpr int kGroups = 6000;
  struct stat shm {};
  const TempFolder menus(stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) ? "/dev/shm" : "/tmp");
  ASSERT_FALSE(menus.path().empty());
  setenv("XDG_DATA_HOME", menus.path().c_str(), 1);
  const std::string data = menus.path() + "/platform-progman";
  ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
  std::string groups = "platform-progman groups 1\n";
  for (int i = 0; i < kGroups; ++i)
    groups += "group\tGroup " + std::to_string(i) + "\nitem\tC:\\APP\\app" + std::to_string(i) + ".exe\tApp\t\t0\n";
  std::ofstream(data + "/groups", std::ios::binary) << groups;
  const auto published = [&] {
    std::error_code ignored;
    const auto entries = std::filesystem::directory_iterator(menus.path() + "/desktop-directories", ignored);
    return std::distance(std::filesystem::begin(entries), std::filesystem::end(entries));
  };

  const std::string script = temp_.path() + "/script.txt";
  const std::string errors = temp_.path() + "/stderr.txt";
  std::ofstream(script, std::ios::binary) << "initiate progman progman\nexecute [CreateGroup(Late)]\n";
  // The shell, started by the client, writes to the client's stderr too.
  const ChildRun run = RunChild({"/bin/sh", "-c", "exec \"$0\" \"$1\" 2>\"$2\"", DDE_CLIENT, script, errors});
  const long publishedAtAnswer = published();
  EXPECT_EQ(run.out, std::string(kAnswered) + "execute-ack 0x8000 yes\nend\n");
  EXPECT_LT(publishedAtAnswer, kGroups) << "the shell answered only after republishing every group";
  const std::string said = Read(errors);
  for (const char* blame : {"stopped or hung", "did not join", "not waited for"})
    EXPECT_EQ(said.find(blame), std::string::npos) << said;

  // The pass goes on after the answer and reaches every group.
  EXPECT_TRUE(EventuallyTrue([&] { return published() == kGroups + 1; }, 240000)) << published();
  EXPECT_EQ(Read(data + "/groups").substr(0, groups.size()), groups);
  CloseShell();
}

}  // namespace
