// The memo of fontconfig's outline choices: a later run gets exactly
// fontconfig's answer from it, and nothing stale or foreign is believed.
#include "platform/gdi/font_choice_memo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/font_matching.h"
#include "platform/gdi/stock_fonts.h"

namespace {

class FontChoiceMemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/font-memo-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    memo_ = dir_ + "/font-choices";
  }
  void TearDown() override {
    gdi::SetFontChoiceMemoFile("");
    unlink(memo_.c_str());
    unlink(Fifo().c_str());
    rmdir(dir_.c_str());
  }
  std::string Read() const {
    std::ifstream in(memo_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& text) const {
    std::ofstream(memo_, std::ios::trunc) << text;
  }
  std::string Fifo() const { return dir_ + "/font.pipe"; }
  std::string dir_, memo_;
};

// Runs `call` on a thread and waits up to ten seconds for it; when it
// hangs on the pipe, opens the pipe for writing so that it can end.
template <typename Call>
bool EndsWithoutWaitingOn(const std::string& pipe, Call call) {
  auto running = std::async(std::launch::async, call);
  const bool ended = running.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!ended) {
    const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
  }
  running.get();
  return ended;
}

// The request of the memo's one entry (the line after the header and stamp).
std::string RequestIn(const std::string& memo) {
  std::istringstream in(memo);
  std::string line;
  for (int i = 0; i < 3; ++i) std::getline(in, line);
  return line.substr(0, line.find('\t'));
}

void ExpectSame(const gdi::FontSource& a, const gdi::FontSource& b) {
  EXPECT_EQ(a.path, b.path);
  EXPECT_EQ(a.index, b.index);
  EXPECT_EQ(a.bitmap, b.bitmap);
  EXPECT_EQ(a.syntheticBold, b.syntheticBold);
  EXPECT_EQ(a.fixedPitch, b.fixedPitch);
  EXPECT_EQ(a.family, b.family);
}

TEST_F(FontChoiceMemoTest, ALaterRunGetsFontconfigsOwnAnswer) {
  gdi::SetFontChoiceMemoFile("");
  const gdi::FontSource asked = gdi::ChooseFontSource(gdi::SystemLogFont());
  ASSERT_FALSE(asked.path.empty()) << "no System font on this machine";

  gdi::SetFontChoiceMemoFile(memo_);  // a first run: fontconfig answers, the memo keeps it
  ExpectSame(gdi::ChooseFontSource(gdi::SystemLogFont()), asked);
  EXPECT_NE(Read().find(asked.path), std::string::npos) << Read();
  struct stat info {};
  ASSERT_EQ(stat(memo_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  gdi::SetFontChoiceMemoFile(memo_);  // a later run reads it back
  const std::optional<gdi::FontSource> recalled = gdi::RecallFontChoice(RequestIn(Read()));
  ASSERT_TRUE(recalled.has_value()) << Read();
  ExpectSame(*recalled, asked);
  ExpectSame(gdi::ChooseFontSource(gdi::SystemLogFont()), asked);
}

TEST_F(FontChoiceMemoTest, StaleOrForeignMemosAreNotBelieved) {
  gdi::SetFontChoiceMemoFile(memo_);
  const gdi::FontSource asked = gdi::ChooseFontSource(gdi::SystemLogFont());
  ASSERT_FALSE(asked.path.empty());
  const std::string good = Read();
  const std::string request = RequestIn(good);

  struct Case {
    const char* what;
    std::string text;
    mode_t mode;
  };
  // The last field of the entry is the font file's modification time.
  std::string otherTime = good.substr(0, good.find_last_of('\t') + 1) + "1\n";
  std::string otherStamp = good;
  otherStamp.replace(otherStamp.find("stamp ") + 6, 1, otherStamp[otherStamp.find("stamp ") + 6] == '1' ? "2" : "1");
  const Case cases[] = {
      {"the font file changed since", otherTime, 0600},
      {"fontconfig's folders changed since", otherStamp, 0600},
      {"others may write the memo", good, 0622},
      {"another format", "platform-font-choices 0\n" + good.substr(good.find('\n') + 1), 0600},
  };
  for (const Case& c : cases) {
    Write(c.text);
    chmod(memo_.c_str(), c.mode);
    gdi::SetFontChoiceMemoFile(memo_);
    EXPECT_FALSE(gdi::RecallFontChoice(request).has_value()) << c.what;
  }
  Write(good);
  chmod(memo_.c_str(), 0600);
  gdi::SetFontChoiceMemoFile(memo_);
  EXPECT_TRUE(gdi::RecallFontChoice(request).has_value());
}

// The memo's entry line with its fields replaced where `fields` names them
// (by position: 0 request, 1 path, 2 face index, 3 bold, 4 fixed, 5 family,
// 6 device, 7 inode, 8 size, 9 modified).
std::string WithFields(const std::string& memo, const std::map<int, std::string>& fields) {
  const std::size_t start = memo.find('\n', memo.find('\n') + 1) + 1;
  std::vector<std::string> parts;
  std::istringstream in(memo.substr(start, memo.find('\n', start) - start));
  for (std::string part; std::getline(in, part, '\t');) parts.push_back(part);
  for (const auto& [at, text] : fields) parts.at(static_cast<std::size_t>(at)) = text;
  std::string line;
  for (const std::string& part : parts) line += (line.empty() ? "" : "\t") + part;
  return memo.substr(0, start) + line + "\n";
}

// Entries a run could not have written, or that name no regular file, are
// not believed; fontconfig is asked again and its answer used.
TEST_F(FontChoiceMemoTest, EntriesBeyondSaneBoundsAreNotBelieved) {
  gdi::SetFontChoiceMemoFile(memo_);
  const gdi::FontSource asked = gdi::ChooseFontSource(gdi::SystemLogFont());
  ASSERT_FALSE(asked.path.empty());
  const std::string good = Read();
  const std::string request = RequestIn(good);

  ASSERT_EQ(mkfifo(Fifo().c_str(), 0600), 0);
  struct stat pipe {};
  ASSERT_EQ(stat(Fifo().c_str(), &pipe), 0);
  const std::string pipeTime = std::to_string(static_cast<std::uint64_t>(pipe.st_mtim.tv_sec) * 1000000000u +
                                              static_cast<std::uint64_t>(pipe.st_mtim.tv_nsec));
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"a pipe with its own identity",
       WithFields(good, {{1, Fifo()}, {6, std::to_string(pipe.st_dev)}, {7, std::to_string(pipe.st_ino)},
                         {8, std::to_string(pipe.st_size)}, {9, pipeTime}})},
      {"a negative face index", WithFields(good, {{2, "-1"}})},
      {"a face index beyond any collection", WithFields(good, {{2, "99999999"}})},
      {"a face index that is no number", WithFields(good, {{2, "1x"}})},
      {"a bold flag other than 0 and 1", WithFields(good, {{3, "7"}})},
      {"a size beyond 64 bits", WithFields(good, {{8, "99999999999999999999999"}})},
      {"a relative font path", WithFields(good, {{1, "font.ttf"}})},
      {"a field too many", good.substr(0, good.size() - 1) + "\t1\n"},
  };
  for (const Case& c : cases) {
    Write(c.text);
    chmod(memo_.c_str(), 0600);
    gdi::SetFontChoiceMemoFile(memo_);
    bool recalled = true;
    EXPECT_TRUE(EndsWithoutWaitingOn(Fifo(), [&] { recalled = gdi::RecallFontChoice(request).has_value(); }))
        << c.what;
    EXPECT_FALSE(recalled) << c.what;
    gdi::SetFontChoiceMemoFile(memo_);
    gdi::FontSource chosen;
    EXPECT_TRUE(EndsWithoutWaitingOn(Fifo(), [&] { chosen = gdi::ChooseFontSource(gdi::SystemLogFont()); }))
        << c.what;
    ExpectSame(chosen, asked);
  }
}

// A pipe in the memo's own place is not waited on.
TEST_F(FontChoiceMemoTest, APipeInTheMemosPlaceIsNotWaitedOn) {
  ASSERT_EQ(mkfifo(memo_.c_str(), 0600), 0);
  gdi::SetFontChoiceMemoFile(memo_);
  bool recalled = true;
  EXPECT_TRUE(EndsWithoutWaitingOn(memo_, [&] { recalled = gdi::RecallFontChoice("any").has_value(); }));
  EXPECT_FALSE(recalled);
}

}  // namespace
