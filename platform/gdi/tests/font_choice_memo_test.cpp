// The memo of fontconfig's outline choices: a later run gets exactly
// fontconfig's answer from it, and nothing stale or foreign is believed.
#include "platform/gdi/font_choice_memo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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
  std::string dir_, memo_;
};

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

}  // namespace
