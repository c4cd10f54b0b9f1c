// Saves of several processes into one folder at once. Each save is a child
// process; a file system wrapped around the real one stops it before a
// chosen call (and whenever it finds the save lock taken) until this test
// lets it go on, so every interleaving of two saves is played in turn.
// Whenever a save reports success, its content must be todo.db whole.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/tests/faulty_file_system.h"
#include "platform/testing/file_bytes.h"
#include "platform/testing/scratch_folder.h"
#include "quillet/store/data_file.h"
#include "quillet/store/tests/store_test_support.h"
#include "quillet/store/todo_store.h"

namespace {

namespace fs = std::filesystem;

constexpr char kPaused = 'p';   // stopped before the chosen call
constexpr char kWaiting = 'w';  // stopped: the save lock is held elsewhere
constexpr char kSaved = 's';    // SaveStore came back

void Signal(int fd, char what) {
  while (::write(fd, &what, 1) < 0 && errno == EINTR) {
  }
}

void AwaitGo(int fd) {
  char go = 0;
  while (::read(fd, &go, 1) < 0 && errno == EINTR) {
  }
}

// Passes every call to the real file system; stops before call `pauseAt`
// and at each refused lock until the test writes to `goFd`.
class SteppedFileSystem final : public FileSystem {
 public:
  SteppedFileSystem(int pauseAt, int statusFd, int goFd)
      : pauseAt_(pauseAt), statusFd_(statusFd), goFd_(goFd) {}

  long Open(const std::string& p, OpenIntent i) override { return Step([&] { return real_.Open(p, i); }); }
  long Read(long h, void* b, std::size_t n) override { return Step([&] { return real_.Read(h, b, n); }); }
  long Write(long h, const void* b, std::size_t n) override {
    return Step([&] { return real_.Write(h, b, n); });
  }
  long Sync(long h) override { return Step([&] { return real_.Sync(h); }); }
  long Close(long h) override { return Step([&] { return real_.Close(h); }); }
  long Unlink(const std::string& p) override { return Step([&] { return real_.Unlink(p); }); }
  long Rename(const std::string& a, const std::string& b) override {
    return Step([&] { return real_.Rename(a, b); });
  }
  long Link(const std::string& a, const std::string& b) override {
    return Step([&] { return real_.Link(a, b); });
  }
  long MakeDirectory(const std::string& p) override { return Step([&] { return real_.MakeDirectory(p); }); }
  long TryLock(long h) override {
    const long result = Step([&] { return real_.TryLock(h); });
    if (result == -EWOULDBLOCK) {
      Signal(statusFd_, kWaiting);
      AwaitGo(goFd_);
    }
    return result;
  }
  long Status(const std::string& p, FileStatus& s) override { return Step([&] { return real_.Status(p, s); }); }
  long ReadLink(const std::string& p, std::string& t) override {
    return Step([&] { return real_.ReadLink(p, t); });
  }
  long SetMode(long h, unsigned m) override { return Step([&] { return real_.SetMode(h, m); }); }
  long SetOwner(long h, unsigned o, unsigned g) override {
    return Step([&] { return real_.SetOwner(h, o, g); });
  }

 private:
  template <typename Call>
  long Step(Call call) {
    if (++calls_ == pauseAt_) {
      Signal(statusFd_, kPaused);
      AwaitGo(goFd_);
    }
    return call();
  }

  FileSystem& real_ = RealFileSystem();
  int calls_ = 0;
  int pauseAt_;
  int statusFd_;
  int goFd_;
};

// One saving child process and the pipes that steer it.
struct Saver {
  pid_t pid = -1;
  int statusFd = -1;  // what it reports
  int goFd = -1;      // lets it go on
  std::string content;
  bool frozen = false;
  char stoppedBy = 0;
  bool reportedSaved = false;
  int exitCode = -1;
};

std::string ContentOf(const std::string& item) { return item + "\r\n93/12/24 shared line\r\n"; }

Saver StartSave(const std::string& item, int pauseAt) {
  int status[2];
  int go[2];
  if (::pipe(status) != 0 || ::pipe(go) != 0) ADD_FAILURE() << "no pipes";
  Saver saver;
  saver.content = ContentOf(item);
  saver.pid = ::fork();
  if (saver.pid == 0) {
    ::close(status[0]);
    ::close(go[1]);
    TodoStore store;
    FillStore(store, {item, "93/12/24 shared line"});
    SteppedFileSystem stepped(pauseAt, status[1], go[0]);
    SetFileSystem(&stepped);
    SaveStore(store);
    Signal(status[1], kSaved);
    ::_exit(0);
  }
  ::close(status[1]);
  ::close(go[0]);
  saver.statusFd = status[0];
  saver.goFd = go[1];
  return saver;
}

// Reads what the saver reports until it stops again or ends. Each success
// is checked at once: the other saver is stopped or finished by then.
void RunUntilStopped(Saver& saver) {
  saver.frozen = false;
  for (;;) {
    pollfd wait{saver.statusFd, POLLIN, 0};
    if (::poll(&wait, 1, 20000) <= 0) {
      ADD_FAILURE() << "a save neither stopped nor ended";
      ::kill(saver.pid, SIGKILL);
    }
    char what = 0;
    const ssize_t got = ::read(saver.statusFd, &what, 1);
    if (got == 1 && what == kSaved) {
      saver.reportedSaved = true;
      EXPECT_EQ(ReadBytes(kDataFileName), saver.content) << "a save reported success untruly";
      continue;
    }
    if (got == 1) {
      saver.frozen = true;
      saver.stoppedBy = what;
      return;
    }
    int status = 0;
    ::waitpid(saver.pid, &status, 0);
    saver.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ::close(saver.statusFd);
    ::close(saver.goFd);
    return;
  }
}

void Release(Saver& saver) {
  Signal(saver.goFd, 'g');
  RunUntilStopped(saver);
}

// How many file-system calls one save makes when nothing is in its way.
int CallsOfOneSave() {
  TodoStore store;
  ScratchFolder dir;
  WriteBytes(kDataFileName, ContentOf("93/12/24 old"));
  FaultyFileSystem counting;
  ScopedFileSystem use(counting);
  FillStore(store, {"93/12/24 count"});
  SaveStore(store);
  return static_cast<int>(counting.Log().size());
}

TEST(ConcurrentSave, EveryInterleavingOfTwoSavesKeepsWhatEachReports) {
  const int calls = CallsOfOneSave();
  ASSERT_GE(calls, 6);
  for (int pauseA = 1; pauseA <= calls; ++pauseA) {
    for (int pauseB = 1; pauseB <= calls; ++pauseB) {
      SCOPED_TRACE(testing::Message() << "first save stopped before call " << pauseA
                                      << ", second before call " << pauseB);
      ScratchFolder dir;
      WriteBytes(kDataFileName, ContentOf("93/12/24 old"));
      Saver a = StartSave("93/12/24 first", pauseA);
      RunUntilStopped(a);
      Saver b = StartSave("93/12/24 second", pauseB);
      RunUntilStopped(b);
      // A save stopped before a call goes first; one stopped at a held lock
      // can only go on once the other has moved.
      while (a.frozen || b.frozen) {
        Saver* next = nullptr;
        for (Saver* s : {&a, &b}) {
          if (!next && s->frozen && s->stoppedBy == kPaused) next = s;
        }
        for (Saver* s : {&a, &b}) {
          if (!next && s->frozen) next = s;
        }
        Release(*next);
      }
      EXPECT_EQ(a.exitCode, 0) << "a save must not fail because another one runs";
      EXPECT_EQ(b.exitCode, 0);
      EXPECT_TRUE(a.reportedSaved && b.reportedSaved);
      const std::string data = ReadBytes(kDataFileName);
      EXPECT_TRUE(data == a.content || data == b.content) << data;
      EXPECT_FALSE(fs::exists(kSaveFileName));
      if (HasFailure()) return;
    }
  }
}

// Two processes save again and again while this one reads: every read finds
// a whole file, and every save succeeds.
TEST(ConcurrentSave, TwoProcessesSavingInALoopWhileAThirdReads) {
  ScratchFolder dir;
  auto manyLines = [](char mark) {
    std::vector<std::string> texts;
    for (int i = 0; i < 400; ++i) texts.push_back("93/12/24 " + std::string(1, mark) + std::to_string(1000 + i));
    return texts;
  };
  auto contentOf = [](const std::vector<std::string>& texts) {
    std::string content;
    for (const std::string& t : texts) content += t + "\r\n";
    return content;
  };
  const std::vector<std::string> textsA = manyLines('a');
  const std::vector<std::string> textsB = manyLines('b');
  const std::string contentA = contentOf(textsA);
  const std::string contentB = contentOf(textsB);
  constexpr int kSaves = 150;

  std::vector<pid_t> savers;
  for (const auto* texts : {&textsA, &textsB}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      TodoStore store;
      for (const std::string& t : *texts) store.InsertItem(std::make_unique<TodoItem>(t));
      for (int i = 0; i < kSaves; ++i) {
        SaveStore(store);
        const std::string data = ReadBytes(kDataFileName);
        if (data != contentA && data != contentB) ::_exit(99);
      }
      ::_exit(0);
    }
    savers.push_back(pid);
  }
  int reads = 0;
  std::vector<int> codes(savers.size(), -1);
  auto running = [&] {
    for (int code : codes) {
      if (code < 0) return true;
    }
    return false;
  };
  while (running()) {
    const std::string data = ReadBytes(kDataFileName);
    ++reads;
    EXPECT_TRUE(data == "<missing>" || data == contentA || data == contentB)
        << "a read found " << data.size() << " bytes";
    for (std::size_t i = 0; i < savers.size(); ++i) {
      int status = 0;
      if (codes[i] < 0 && (HasFailure() || ::waitpid(savers[i], &status, WNOHANG) > 0)) {
        if (HasFailure()) {
          ::kill(savers[i], SIGKILL);
          ::waitpid(savers[i], &status, 0);
        }
        codes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
    }
  }
  EXPECT_EQ(codes, (std::vector<int>{0, 0})) << "99: a saver read an incomplete todo.db";
  EXPECT_GT(reads, 0);
  EXPECT_FALSE(fs::exists(kSaveFileName));
}

}  // namespace
