// The copy of the three files, in temporary folders: the progress texts in
// order, the files it leaves, and how each failure stops it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>

#include "installer/install_entries.h"
#include "installer/install_files.h"
#include "installer/tests/install_folders.h"
#include "installer/tests/test_file_system.h"
#include "platform/testing/scoped_code_page.h"
#include "platform/testing/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// One installation and what it must leave. The rows below are written by position, so a new field
// before `progress` or a changed order shifts their values.
struct CopyCase {
  const char* name;
  // Their sum is the total against which the progress share is counted, even where the data file
  // is kept and not copied.
  std::size_t program, help, data;         // sizes of the three sources
  std::string typed = "C:\\QUILLET";       // the directory entry as typed
  // Runs once the sources exist and before the installation; it can prepare the target folder or
  // set a fault on the test disk.
  std::function<void(const InstallFolders&, TestFileSystem&)> before = nullptr;
  InstallFailure failure = InstallFailure::None;
  // One text for each read that succeeds and is written, the closing read of 0 bytes included.
  std::vector<std::string> progress;
  // What the target folder holds afterwards: "source" for a copy of the
  // source file, else the exact content ("<missing>" for no file).
  std::map<std::string, std::string> target;
};

// A marker and not a content: a row that names it is compared with the bytes of the source file.
const std::string kCopy = "source";
const std::string kMissing = "<missing>";

// The first row shows the count: 3000, 1500 and 500 bytes make 5000, read in blocks of 1024. After
// 1024 bytes the share is 20.48, shown as 20; after 2048 it is 40.96, shown as 41; after 3000 it
// is 60, and the read of 0 bytes shows 60 again. In the last row 1200 bytes are free and the first
// two files use 200, so the first block of the data file finds 1000 bytes for 1024 and fails, with
// no text for it.
std::vector<CopyCase> Cases() {
  return {
      {"small files, every block and each last read of 0 bytes", 3000, 1500, 500, "C:\\QUILLET", nullptr,
       InstallFailure::None,
       {"20% Done", "41% Done", "60% Done", "60% Done", "80% Done", "90% Done", "90% Done", "100% Done",
        "100% Done"},
       {{"quillet.exe", kCopy}, {"quillet.hlp", kCopy}, {"todo.db", kCopy}}},
      {"a share below 10 has a leading blank; an empty file shows its share once", 7, 93, 0, "C:\\QUILLET", nullptr,
       InstallFailure::None, {" 7% Done", " 7% Done", "100% Done", "100% Done", "100% Done"},
       {{"quillet.exe", kCopy}, {"quillet.hlp", kCopy}, {"todo.db", ""}}},
      {"lengths that are multiples of 1024 end with one more read", 2048, 2048, 0, "C:\\QUILLET", nullptr,
       InstallFailure::None, {"25% Done", "50% Done", "50% Done", "75% Done", "100% Done", "100% Done", "100% Done"},
       {{"quillet.exe", kCopy}, {"quillet.hlp", kCopy}, {"todo.db", ""}}},
      {"all three empty: done at once", 0, 0, 0, "C:\\QUILLET", nullptr, InstallFailure::None,
       {"100% Done", "100% Done", "100% Done"}, {{"quillet.exe", ""}, {"quillet.hlp", ""}, {"todo.db", ""}}},
      {"a trailing backslash is removed", 10, 10, 0, "C:\\QUILLET\\", nullptr, InstallFailure::None,
       {"50% Done", "50% Done", "100% Done", "100% Done", "100% Done"},
       {{"quillet.exe", kCopy}, {"quillet.hlp", kCopy}, {"todo.db", ""}}},
      {"an existing target folder is used; files of the same names are replaced", 100, 100, 0, "C:\\QUILLET",
       [](const InstallFolders& f, TestFileSystem&) {
         fs::create_directories(f.Target());
         // Longer than the new file of 100 bytes, so a tail of the old content would show if the
         // copy wrote over it without shortening it.
         WriteBytes(f.Target() / "quillet.exe", std::string(5000, 'o'));
         WriteBytes(f.Target() / "quillet.hlp", "old help");
         // A file the installer does not know must survive, so the folder may not be emptied
         // first.
         WriteBytes(f.Target() / "other.txt", "stays");
       },
       InstallFailure::None, {"50% Done", "50% Done", "100% Done", "100% Done", "100% Done"},
       {{"quillet.exe", kCopy}, {"quillet.hlp", kCopy}, {"todo.db", ""}, {"other.txt", "stays"}}},
      {"the user's todo.db is kept; its bytes still count", 100, 100, 200, "C:\\QUILLET",
       [](const InstallFolders& f, TestFileSystem&) {
         fs::create_directories(f.Target());
         // The kept file shows its share once: 200 of 400 bytes are done after the first two
         // files, and the 200 bytes of the source data file bring it to 100.
         WriteBytes(f.Target() / "todo.db", "93/12/24 Dentist\r\n");
       },
       InstallFailure::None, {"25% Done", "25% Done", "50% Done", "50% Done", "100% Done"},
       {{"quillet.exe", kCopy}, {"quillet.hlp", kCopy}, {"todo.db", "93/12/24 Dentist\r\n"}}},
      {"a folder named todo.db in the target is no data to keep", 100, 100, 200, "C:\\QUILLET",
       [](const InstallFolders& f, TestFileSystem&) { fs::create_directories(f.Target() / "todo.db"); },
       InstallFailure::DestinationFile, {"25% Done", "25% Done", "50% Done", "50% Done"},
       {{"quillet.exe", kCopy}, {"quillet.hlp", kCopy}}},
      {"a read-only source file is copied like any other", 10, 10, 0, "C:\\QUILLET",
       [](const InstallFolders& f, TestFileSystem&) {
         // This replaces the whole mode, leaving the owner nothing but the right to read.
         fs::permissions(f.Source() / "quillet.exe", fs::perms::owner_read);
       },
       InstallFailure::None, {"50% Done", "50% Done", "100% Done", "100% Done", "100% Done"},
       {{"quillet.exe", kCopy}, {"quillet.hlp", kCopy}, {"todo.db", ""}}},
      {"a read-only destination file cannot be replaced", 10, 10, 0, "C:\\QUILLET",
       [](const InstallFolders& f, TestFileSystem&) {
         fs::create_directories(f.Target());
         WriteBytes(f.Target() / "quillet.hlp", "locked");
         // The folder itself stays writable, so a rename over this name would be allowed. The
         // expected failure means that the mode of the old file is respected. The program was
         // copied before and stays; the data file is not reached.
         fs::permissions(f.Target() / "quillet.hlp", fs::perms::owner_read);
       },
       InstallFailure::DestinationFile, {"50% Done", "50% Done"},
       {{"quillet.exe", kCopy}, {"quillet.hlp", "locked"}, {"todo.db", kMissing}}},
      {"a plain file with the target's name: the first file cannot be made", 10, 10, 0, "C:\\QUILLET",
       [](const InstallFolders& f, TestFileSystem&) { WriteBytes(f.Target(), "a file"); },
       InstallFailure::DestinationFile, {}, {}},
      {"a missing parent is not made", 10, 10, 0, "C:\\NOPE\\QUILLET", nullptr, InstallFailure::Directory, {}, {}},
      {"a drive that names no folder", 10, 10, 0, "Q:\\QUILLET", nullptr, InstallFailure::Directory, {}, {}},
      {"a missing program file stops before anything is made", 10, 10, 0, "C:\\QUILLET",
       [](const InstallFolders& f, TestFileSystem&) { fs::remove(f.Source() / "quillet.exe"); },
       InstallFailure::SourceFile, {}, {}},
      {"a missing help file stops before anything is made", 10, 10, 0, "C:\\QUILLET",
       [](const InstallFolders& f, TestFileSystem&) { fs::remove(f.Source() / "quillet.hlp"); },
       InstallFailure::SourceFile, {}, {}},
      {"a missing data file stops before anything is made", 10, 10, 0, "C:\\QUILLET",
       [](const InstallFolders& f, TestFileSystem&) { fs::remove(f.Source() / "todo.db"); },
       InstallFailure::SourceFile, {}, {}},
      {"a full disk: the short write is a write failure and the part goes", 3000, 1500, 500, "C:\\QUILLET",
       [](const InstallFolders&, TestFileSystem& disk) { disk.freeBytes = 1500; }, InstallFailure::DestinationFile,
       {"20% Done"}, {{"quillet.exe", kMissing}, {"quillet.hlp", kMissing}}},
      {"a full disk at the new data file: no part of it stays", 100, 100, 3000, "C:\\QUILLET",
       [](const InstallFolders&, TestFileSystem& disk) { disk.freeBytes = 1200; }, InstallFailure::DestinationFile,
       {" 3% Done", " 3% Done", " 6% Done", " 6% Done"},
       {{"quillet.exe", kCopy}, {"quillet.hlp", kCopy}, {"todo.db", kMissing}}},
  };
}

// Runs each row in folders of its own, with the test disk in place of the real one during the
// copy.
TEST(InstallFiles, CopyCases) {
  for (const CopyCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    InstallFolders folders;
    // Each file gets its own letter, so that bytes which land in the wrong file are noticed.
    folders.WriteSources(Pattern(c.program, 'p'), Pattern(c.help, 'h'), Pattern(c.data, 'd'));
    TestFileSystem fileSystem;
    // The preparation comes before the test disk is put in place, so that the faults are set when
    // the installation starts.
    if (c.before) c.before(folders, fileSystem);
    ScopedTestFileSystem scoped(fileSystem);

    std::vector<std::string> progress;
    // The typed text passes through DirectoryTextFrom first, since the copy is given a directory
    // without its trailing backslash.
    const InstallOutcome outcome =
        InstallFiles(DirectoryTextFrom(c.typed), [&](const std::string& text) { progress.push_back(text); });

    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(progress, c.progress);
    // A row with no target files and a failure before the first destination file must not even
    // leave the folder. A destination failure is excepted, because it comes after the folder step.
    if (c.target.empty() && c.failure != InstallFailure::DestinationFile) {
      EXPECT_FALSE(fs::is_directory(folders.Target())) << "nothing is created";
    }
    for (const auto& [name, expected] : c.target) {
      const std::string content = ReadBytes(folders.Target() / name);
      if (expected == kCopy)
        EXPECT_EQ(content, ReadBytes(folders.Source() / name)) << name;
      else
        EXPECT_EQ(content, expected) << name;
    }
    if (c.failure == InstallFailure::None) {
      // The path is built on the directory text in the installer's own form, not on the folder of
      // the file system behind it.
      EXPECT_EQ(outcome.programPath, DirectoryTextFrom(c.typed) + "\\quillet.exe");
    }
    // Partial copies have a '~' in their names, and none may remain after a success or a failure.
    if (fs::is_directory(folders.Target())) {
      for (const auto& entry : fs::directory_iterator(folders.Target())) {
        EXPECT_EQ(entry.path().filename().string().find('~'), std::string::npos)
            << "a temporary file stays: " << entry.path();
      }
    }
  }
}

// A reinstallation that fails while it writes a file (a full disk, a flush
// or a rename the disk refuses) leaves the installed file byte for byte as
// it was, removes its partial copy, and says which file failed and why.
TEST(InstallFiles, AFailedCopyLeavesTheInstalledFileWhole) {
  struct Case {
    const char* what;
    // Sets one fault on the disk; the other operations go on working.
    std::function<void(TestFileSystem&)> fault;
    const char* failedFile;
    // The system's own text for the error number, such as "Input/output error" for EIO.
    const char* cause;
  };
  // The program has 4000 bytes and the help file 3000, in blocks of 1024. With 2500 bytes free,
  // two blocks fit and the third finds 452. With 4500 free, the program fits whole and the help
  // file's first block finds 500. A failing flush or rename already strikes at the first file.
  const Case cases[] = {
      {"the disk is full in the program's first block", [](TestFileSystem& d) { d.freeBytes = 0; },
       "C:\\QUILLET\\quillet.exe", "No space left on device"},
      {"the disk is full in the program's middle", [](TestFileSystem& d) { d.freeBytes = 2500; },
       "C:\\QUILLET\\quillet.exe", "No space left on device"},
      {"the disk is full in the help file", [](TestFileSystem& d) { d.freeBytes = 4500; },
       "C:\\QUILLET\\quillet.hlp", "No space left on device"},
      {"the flush fails", [](TestFileSystem& d) { d.syncError = EIO; }, "C:\\QUILLET\\quillet.exe",
       "Input/output error"},
      {"the rename fails", [](TestFileSystem& d) { d.renameError = ENOSPC; }, "C:\\QUILLET\\quillet.exe",
       "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallFolders folders;
    folders.WriteSources(Pattern(4000, 'p'), Pattern(3000, 'h'), "");
    fs::create_directories(folders.Target());
    // The old files differ from the new ones in letter and in length, so a mixture or a cut file
    // equals neither.
    const std::string oldProgram = Pattern(9000, 'o'), oldHelp = Pattern(700, 'q');
    WriteBytes(folders.Target() / "quillet.exe", oldProgram);
    WriteBytes(folders.Target() / "quillet.hlp", oldHelp);
    fs::permissions(folders.Target() / "quillet.exe", fs::perms(0755));
    TestFileSystem disk;
    c.fault(disk);
    // Declared outside the block so that the result outlives the test disk, which is gone before
    // the files are examined.
    InstallOutcome outcome;
    {
      ScopedTestFileSystem scoped(disk);
      outcome = InstallFiles("C:\\QUILLET", [](const std::string&) {});
    }
    EXPECT_EQ(outcome.failure, InstallFailure::DestinationFile);
    EXPECT_EQ(outcome.failedFile, c.failedFile);
    EXPECT_EQ(outcome.cause, c.cause);
    const std::string program = ReadBytes(folders.Target() / "quillet.exe");
    // Old or new, but whole: when the help file fails, the program has already been replaced, and
    // that is not undone.
    EXPECT_TRUE(program == oldProgram || program == Pattern(4000, 'p')) << "the program is cut short";
    if (outcome.failedFile.ends_with("quillet.exe")) {
      EXPECT_TRUE(program == oldProgram);
    }
    // Holds in each case: a failure at the program stops before the help file, and a failure at
    // the help file must leave the old one.
    EXPECT_TRUE(ReadBytes(folders.Target() / "quillet.hlp") == oldHelp);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folders.Target())) names.push_back(entry.path().filename());
    // The directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"quillet.exe", "quillet.hlp"}));
  }
}

// A reinstallation keeps the modes the user gave the replaced files; the
// program stays runnable by whoever may read it.
TEST(InstallFiles, AReplacedFileKeepsItsMode) {
  struct Case {
    // The modes before and after. In the third case the program goes from 0640 to 0750: owner and
    // group may read, so they gain the right to run it, and others, who may not read, gain
    // nothing. The help file keeps 0644.
    fs::perms program, help, programAfter, helpAfter;
  };
  const Case cases[] = {
      {fs::perms(0750), fs::perms(0600), fs::perms(0750), fs::perms(0600)},
      {fs::perms(0700), fs::perms(0640), fs::perms(0700), fs::perms(0640)},
      {fs::perms(0640), fs::perms(0644), fs::perms(0750), fs::perms(0644)},
  };
  for (const Case& c : cases) {
    // The trace prints the mode in decimal, so 0750 appears as 488.
    SCOPED_TRACE(static_cast<int>(c.program));
    InstallFolders folders;
    folders.WriteSources("program", "help", "");
    fs::create_directories(folders.Target());
    WriteBytes(folders.Target() / "quillet.exe", "old program");
    WriteBytes(folders.Target() / "quillet.hlp", "old help");
    fs::permissions(folders.Target() / "quillet.exe", c.program);
    fs::permissions(folders.Target() / "quillet.hlp", c.help);
    ASSERT_EQ(InstallFiles("C:\\QUILLET", [](const std::string&) {}).failure, InstallFailure::None);
    EXPECT_EQ(ReadBytes(folders.Target() / "quillet.exe"), "program");
    EXPECT_EQ(fs::status(folders.Target() / "quillet.exe").permissions(), c.programAfter);
    EXPECT_EQ(fs::status(folders.Target() / "quillet.hlp").permissions(), c.helpAfter);
  }
}

// A process number that no process has any more.
pid_t EndedProcess() {
  // The child does nothing but end; what counts is the number it leaves behind.
  const pid_t child = fork();
  // Leaves without the exit handlers and output buffers that the child has inherited from the test
  // program.
  if (child == 0) _exit(0);
  // Without this wait the ended child would remain as a zombie, and its number would still belong
  // to a process.
  waitpid(child, nullptr, 0);
  return child;
}

// A killed installation leaves its partial copies under fresh names; the
// next one removes them, but not what a running one is writing nor other
// files that only look alike.
TEST(InstallFiles, LeftoversOfAKilledInstallationAreRemoved) {
  InstallFolders folders;
  folders.WriteSources("program", "help", "");
  fs::create_directories(folders.Target());
  const std::string dead = std::to_string(EndedProcess());
  // The installation runs in this same process, so a name with this number belongs to a running
  // installer.
  const std::string alive = std::to_string(getpid());
  // The form is the file's stem, '~', the process number, '-', a counter and the file's own
  // extension. The counter may be any number, here 0 and 17.
  const std::vector<std::string> gone = {"quillet~" + dead + "-0.exe", "quillet~" + dead + "-17.hlp"};
  // Each name misses by one trait: a living process, another extension, a letter before the
  // number, no counter, another stem, and no '~' at all.
  const std::vector<std::string> kept = {"quillet~" + alive + "-999.exe", "quillet~" + dead + "-0.txt",
                                         "quillet~x" + dead + "-0.exe", "quillet~" + dead + ".exe",
                                         "other~" + dead + "-0.exe", "notes.txt"};
  for (const auto& name : gone) WriteBytes(folders.Target() / name, "part");
  for (const auto& name : kept) WriteBytes(folders.Target() / name, "mine");
  // The removal is part of an ordinary installation, so one that succeeds is all that is needed.
  ASSERT_EQ(InstallFiles("C:\\QUILLET", [](const std::string&) {}).failure, InstallFailure::None);
  for (const auto& name : gone) EXPECT_FALSE(fs::exists(folders.Target() / name)) << name;
  for (const auto& name : kept) EXPECT_EQ(ReadBytes(folders.Target() / name), "mine") << name;
}

// Installing again while the installed program runs: its file is replaced
// by a new one under the same name, and the running copy, which keeps the
// old file, runs on.
TEST(InstallFiles, ARunningProgramIsReplacedAndRunsOn) {
  InstallFolders folders;
  const std::string program = Pattern(5000, 'p');
  folders.WriteSources(program, "help", "");
  fs::create_directories(folders.Target());
  const fs::path installed = folders.Target() / "quillet.exe";
  // A real program is needed, since the child must execute this very file.
  fs::copy_file("/bin/sleep", installed);
  fs::permissions(installed, fs::perms(0755));
  const pid_t running = fork();
  if (running == 0) {
    // The program sleeps for a minute, which leaves it running through the installation.
    execl(installed.c_str(), "quillet.exe", "60", static_cast<char*>(nullptr));
    // Reached only when the execution fails; the child must not go on with the rest of the tests.
    _exit(127);
  }
  // Until the child has replaced itself by the program, the file is not in use.
  for (int i = 0; i < 500 && fs::read_symlink("/proc/" + std::to_string(running) + "/exe") != installed; ++i)
    usleep(10000);
  // If the child did not run the installed file, the checks below could pass without testing a
  // program in use.
  ASSERT_EQ(fs::read_symlink("/proc/" + std::to_string(running) + "/exe"), installed);

  // Linux refuses to open a running program's file for writing, so success here depends on giving
  // the name to a new file.
  const InstallOutcome outcome = InstallFiles("C:\\QUILLET", [](const std::string&) {});

  EXPECT_EQ(outcome.failure, InstallFailure::None) << outcome.failedFile << ": " << outcome.cause;
  EXPECT_TRUE(ReadBytes(installed) == program);
  EXPECT_EQ(fs::status(installed).permissions(), fs::perms(0755));
  // With WNOHANG a result of 0 means that the child exists and has not ended.
  EXPECT_EQ(waitpid(running, nullptr, WNOHANG), 0) << "the running copy ended";
  kill(running, SIGKILL);
  // The killed child is collected, so that it does not remain as a zombie.
  waitpid(running, nullptr, 0);
  for (const auto& entry : fs::directory_iterator(folders.Target()))
    EXPECT_EQ(entry.path().filename().string().find('~'), std::string::npos) << entry.path();
}

// Installing into the folder the files come from (here reached through a
// link) leaves every file whole: creating one would empty what is read.
TEST(InstallFiles, InstallingIntoTheSourceFolderLeavesTheFilesWhole) {
  InstallFolders folders;
  const std::string program = Pattern(3000, 'p');
  folders.WriteSources(program, "help", "93/12/24 Dentist\r\n");
  // The two paths differ as text and meet only in the file system, so comparing the names would
  // not show that they are one folder.
  fs::create_directory_symlink(folders.Source(), folders.Target());
  std::vector<std::string> progress;
  const InstallOutcome outcome = InstallFiles("C:\\QUILLET", [&](const std::string& p) { progress.push_back(p); });
  EXPECT_EQ(outcome.failure, InstallFailure::None);
  // Read through the source folder, where a file emptied by its own copy would show.
  EXPECT_EQ(ReadBytes(folders.Source() / "quillet.exe"), program);
  EXPECT_EQ(ReadBytes(folders.Source() / "quillet.hlp"), "help");
  EXPECT_EQ(ReadBytes(folders.Source() / "todo.db"), "93/12/24 Dentist\r\n");
  ASSERT_FALSE(progress.empty());
  // Even with source and target the same, the progress must reach its end.
  EXPECT_EQ(progress.back(), "100% Done");
}

// What someone who may write into the target folder plants there before
// an installation: links to other files of the user, dangling links, pipes
// and folders in the place of the files. Nothing is written through them,
// the other files stay byte for byte as they were, and the installation
// ends at once with a failure where it cannot replace a name.
struct Planted {
  const char* what;
  const char* name;  // in the target folder
  // A link to an existing file, a link to a name that does not exist, a pipe without a reader, and
  // a folder. The first three would carry a plain open for writing elsewhere or make it wait.
  enum Kind { LinkToVictim, DanglingLink, Pipe, Folder } kind;
  InstallFailure failure;
};

// Installs over each planted name, then looks at the name itself, at the file it may lead to and
// at the rest of the folder.
TEST(InstallFiles, NothingIsWrittenThroughWhatIsPlantedInTheTarget) {
  const Planted cases[] = {
      {"the program a link to another file", "quillet.exe", Planted::LinkToVictim, InstallFailure::DestinationFile},
      {"the help file a link to another file", "quillet.hlp", Planted::LinkToVictim, InstallFailure::DestinationFile},
      {"the program a dangling link", "quillet.exe", Planted::DanglingLink, InstallFailure::DestinationFile},
      {"the help file a dangling link", "quillet.hlp", Planted::DanglingLink, InstallFailure::DestinationFile},
      {"the help file a pipe", "quillet.hlp", Planted::Pipe, InstallFailure::DestinationFile},
      {"the program a pipe", "quillet.exe", Planted::Pipe, InstallFailure::DestinationFile},
      {"the help file a folder", "quillet.hlp", Planted::Folder, InstallFailure::DestinationFile},
      // The data file stays the user's: a link to it is kept as it is.
      {"the data file a link to another file", "todo.db", Planted::LinkToVictim, InstallFailure::None},
      {"the data file a pipe", "todo.db", Planted::Pipe, InstallFailure::DestinationFile},
  };
  for (const Planted& c : cases) {
    SCOPED_TRACE(c.what);
    InstallFolders folders;
    folders.WriteSources(Pattern(3000, 'p'), Pattern(2000, 'h'), "93/12/24 Dentist\r\n");
    fs::create_directories(folders.Target());
    // Both paths lie outside the target folder, so a change to either must have gone through the
    // planted name.
    const fs::path victim = folders.Drive() / "victim.txt";
    const fs::path elsewhere = folders.Drive() / "made-elsewhere";
    // Far longer than the sources, so that shortening shows as well as overwriting.
    const std::string victimBytes = Pattern(18000, 'v');
    WriteBytes(victim, victimBytes);
    // A mode that differs from a program's, so that a change of mode made through the link is
    // noticed too.
    fs::permissions(victim, fs::perms(0640));
    const fs::path planted = folders.Target() / c.name;
    switch (c.kind) {
      case Planted::LinkToVictim: fs::create_symlink(victim, planted); break;
      case Planted::DanglingLink: fs::create_symlink(elsewhere, planted); break;
      case Planted::Pipe: ASSERT_EQ(mkfifo(planted.c_str(), 0600), 0); break;
      case Planted::Folder: fs::create_directory(planted); break;
    }

    // Runs in a thread of its own, because opening a pipe for writing waits until a reader comes,
    // and the test must be able to notice that.
    auto install = std::async(std::launch::async, [] {
      return InstallFiles("C:\\QUILLET", [](const std::string&) {}).failure;
    });
    const bool ended = install.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    int reader = -1;
    if (!ended) reader = open(planted.c_str(), O_RDONLY | O_NONBLOCK);  // lets a waiting open go on
    // Taken after the reader is open: with the installation stuck on the pipe, this call would
    // wait as well.
    const InstallFailure failure = install.get();
    if (reader >= 0) close(reader);
    EXPECT_TRUE(ended) << "the installation waited on " << c.name;
    EXPECT_EQ(failure, c.failure);

    EXPECT_TRUE(ReadBytes(victim) == victimBytes) << "the other file of the user was written";
    EXPECT_EQ(fs::status(victim).permissions(), fs::perms(0640));
    // The status of the name itself is asked for, so that anything created under it counts, a
    // dangling link included.
    EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere)));
    // The planted object must still be what it was. A success that replaced the name by a regular
    // file would fail here.
    EXPECT_EQ(fs::symlink_status(planted).type(), c.kind == Planted::LinkToVictim || c.kind == Planted::DanglingLink
                                                      ? fs::file_type::symlink
                                                  : c.kind == Planted::Pipe ? fs::file_type::fifo
                                                                            : fs::file_type::directory);
    for (const auto& entry : fs::directory_iterator(folders.Target()))
      EXPECT_EQ(entry.path().filename().string().find('~'), std::string::npos)
          << "a temporary file stays: " << entry.path();
  }
}

// A regular file of the same name is replaced by a new file (not written
// into), so that another name of the old file keeps the old content.
TEST(InstallFiles, AReplacedFileIsANewFile) {
  InstallFolders folders;
  folders.WriteSources(Pattern(3000, 'p'), Pattern(2000, 'h'), "");
  fs::create_directories(folders.Target());
  WriteBytes(folders.Target() / "quillet.hlp", "old help");
  // Both names lead to one file, so writing into it would change the content under each of them.
  fs::create_hard_link(folders.Target() / "quillet.hlp", folders.Drive() / "second-name.hlp");
  ASSERT_EQ(InstallFiles("C:\\QUILLET", [](const std::string&) {}).failure, InstallFailure::None);
  EXPECT_EQ(ReadBytes(folders.Target() / "quillet.hlp"), Pattern(2000, 'h'));
  // The old content under the second name shows that the first name was given another file.
  EXPECT_EQ(ReadBytes(folders.Drive() / "second-name.hlp"), "old help");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folders.Target())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"quillet.exe", "quillet.hlp", "todo.db"}));
}

// Program Manager starts the copied program: it must be runnable, the
// help and data files not.
TEST(InstallFiles, TheCopiedProgramIsRunnable) {
  InstallFolders folders;
  folders.WriteSources("program", "help", "");
  fs::create_directories(folders.Target());
  WriteBytes(folders.Target() / "quillet.exe", "an earlier copy, not runnable");
  // The old copy has no right to run for anyone, so the right has to come from the installation
  // and not from the replaced file.
  fs::permissions(folders.Target() / "quillet.exe", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(InstallFiles("C:\\QUILLET", [](const std::string&) {}).failure, InstallFailure::None);
  const auto runnable = [&](const char* name) {
    // The owner's right is looked at; the other bits do not matter here.
    return (fs::status(folders.Target() / name).permissions() & fs::perms::owner_exec) != fs::perms::none;
  };
  EXPECT_TRUE(runnable("quillet.exe"));
  EXPECT_FALSE(runnable("quillet.hlp"));
  EXPECT_FALSE(runnable("todo.db"));
}

// The folder typed, in the platform's code page, and the drive's folder, in
// the file system's UTF-8 (a home folder "josé"), meet whole.
TEST(InstallFiles, AFolderOfAnyNameIsInstalledIntoUnderEitherCodePage) {
  struct Case {
    CodePage page;
    const char* typed;
    const char* folder;  // in UTF-8
  };
  // The typed text is in the code page of its case and the folder is in UTF-8. The first and third
  // cases expect the same folder, once from two typed bytes and once from the single byte \xC9.
  const Case cases[] = {
      {CodePage::Utf8, "C:\\CAF\xC3\x89", "CAF\xC3\x89"},
      {CodePage::Utf8, "C:\\\xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x8E\x82", "\xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x8E\x82"},
      {CodePage::Windows1252, "C:\\CAF\xC9", "CAF\xC3\x89"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ScopedCodePage page(c.page);
    InstallFolders folders;
    folders.WriteSources("program", "help", "");
    const fs::path home = folders.Drive() / "jos\xC3\xA9";
    fs::create_directories(home);
    // Drive C becomes the home folder for this case, so both halves of the path have bytes beyond
    // ASCII.
    ScopedEnv drive("PLATFORM_DRIVE_C", home.c_str());
    const InstallOutcome outcome = InstallFiles(c.typed, [](const std::string&) {});
    EXPECT_EQ(outcome.failure, InstallFailure::None) << outcome.cause;
    EXPECT_EQ(ReadBytes(home / c.folder / "quillet.exe"), "program");
    EXPECT_EQ(ReadBytes(home / c.folder / "quillet.hlp"), "help");
    EXPECT_TRUE(fs::exists(home / c.folder / "todo.db"));
    // The path returned keeps the bytes as typed and is not turned into UTF-8, even though the
    // file was made under the UTF-8 name.
    EXPECT_EQ(outcome.programPath, std::string(c.typed) + "\\quillet.exe");
  }
}

TEST(InstallFiles, OnlyOneTrailingBackslashIsRemoved) {
  // Two backslashes at the end lose one and keep the other. A lone backslash becomes empty, and an
  // empty text stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\QUILLET", "C:\\QUILLET"},
      {"C:\\QUILLET\\", "C:\\QUILLET"},
      {"C:\\QUILLET\\\\", "C:\\QUILLET\\"},
      {"\\", ""},
      {"", ""},
  };
  for (const auto& [typed, expected] : cases) EXPECT_EQ(DirectoryTextFrom(typed), expected) << typed;
}

TEST(InstallFiles, EntriesWithCommandDelimitersAreRefused) {
  // These characters have a meaning in the group command, where a comma in a path, as in "C:\A,B",
  // would begin the next argument. One of them anywhere in the entry is enough.
  for (const char* text : {"[", "]", "(", ")", ",", "\"", "C:\\A,B", "My (Group)"})
    EXPECT_TRUE(HasCommandDelimiter(text)) << text;
  // Semicolons and braces have no such meaning and pass. The empty text passes too, since this
  // check looks for delimiters and nothing else.
  for (const char* text : {"", "C:\\QUILLET", "Quillet", "My Group!", "a;b", "x{y}"})
    EXPECT_FALSE(HasCommandDelimiter(text)) << text;
}

}  // namespace
