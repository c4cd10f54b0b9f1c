// The memo of realized fonts: a later run reads back exactly the metrics and
// glyphs FreeType rendered, and nothing stale, damaged or foreign is used.
#include "platform/gdi/realized_font_memo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/font_matching.h"
#include "platform/gdi/realized_font.h"
#include "platform/gdi/stock_fonts.h"

namespace {

// Gives a test its own temporary directory and the path of a memo folder inside it. The folder is
// not created here: storing the first font has to make it, and one test checks the permissions it
// gets.
class RealizedFontMemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char templ[] = "/tmp/realized-font-memo-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    folder_ = dir_ + "/fonts";
  }
  void TearDown() override {
    // The folder is a global setting that would outlast the test, so it is switched off before the
    // folder is removed.
    gdi::SetRealizedFontMemoFolder("");
    // rmdir removes only empty directories, so the files go first and the outer directory last.
    // Unlinking a copy.ttf that a test never made just fails, without harm.
    for (const std::string& name : Files()) unlink((folder_ + "/" + name).c_str());
    rmdir(folder_.c_str());
    unlink((dir_ + "/copy.ttf").c_str());
    rmdir(dir_.c_str());
  }
  // Gives bare names without the folder, skipping names that begin with a dot, which includes "."
  // and "..". A folder that does not exist yet gives an empty list.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder_.c_str())) {
      while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') names.push_back(e->d_name);
      closedir(d);
    }
    return names;
  }
  // Realizes the System font with the memo folder set; gives the font's
  // identity and the path of the one memo file it left.
  void StoreSystemFontMemo(std::string* identity, std::string* path) {
    // Must come before the identity is computed: without a memo folder the identity is empty.
    gdi::SetRealizedFontMemoFolder(folder_);
    const LOGFONT font = gdi::SystemLogFont();
    *identity = gdi::RealizedFontIdentity(font, gdi::ChooseFontSource(font));
    { const gdi::RealizedFont stored(font); }
    // A failed ASSERT returns only from this helper, leaving the path unset; callers therefore
    // wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(Files().size(), 1u);
    *path = folder_ + "/" + Files().front();
  }
  std::string dir_, folder_;
};

LOGFONT Font(int height, int width, int weight, bool italic, const char* face) {
  // Zeroing the whole structure also sets the last byte of the face name, which the copy below
  // never writes, so the name stays terminated.
  LOGFONT f{};
  f.lfHeight = height;
  f.lfWidth = width;
  f.lfWeight = weight;
  f.lfItalic = italic ? 1 : 0;
  std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
  return f;
}

// Compares the metrics, then the glyphs for the 256 character codes. The numbers go into vectors
// so that one failure prints them all, and the glyph checks use ASSERT so that a mismatch stops at
// the first bad code.
void ExpectSameFont(const gdi::RealizedFont& a, const gdi::RealizedFont& b, const std::string& what) {
  const gdi::FontMetrics &x = a.metrics(), &y = b.metrics();
  EXPECT_EQ(std::vector<int>({x.height, x.ascent, x.descent, x.internalLeading, x.externalLeading,
                              x.aveCharWidth, x.maxCharWidth, x.weight, x.overhang, x.italic, x.underline,
                              x.strikeOut, x.fixedPitch, x.underlineBelow, x.strikeAbove}),
            std::vector<int>({y.height, y.ascent, y.descent, y.internalLeading, y.externalLeading,
                              y.aveCharWidth, y.maxCharWidth, y.weight, y.overhang, y.italic, y.underline,
                              y.strikeOut, y.fixedPitch, y.underlineBelow, y.strikeAbove}))
      << what;
  EXPECT_EQ(x.face, y.face) << what;
  for (int code = 0; code < 256; ++code) {
    const gdi::Glyph &g = a.glyph(static_cast<unsigned char>(code)), &h = b.glyph(static_cast<unsigned char>(code));
    ASSERT_EQ(std::vector<int>({g.left, g.top, g.width, g.rows, g.advance}),
              std::vector<int>({h.left, h.top, h.width, h.rows, h.advance}))
        << what << ", glyph " << code;
    ASSERT_EQ(g.ink, h.ink) << what << ", glyph " << code;
  }
}

TEST_F(RealizedFontMemoTest, ALaterRunReadsBackExactlyWhatFreeTypeRendered) {
  struct Case {
    const char* what;
    LOGFONT font;
  };
  const Case cases[] = {
      {"System", gdi::SystemLogFont()},
      {"the fixed stock font (a bitmap face)", gdi::FixedStockLogFont()},
      {"the variable stock font", gdi::VariableStockLogFont()},
      {"bold italic Arial, 20 px, narrowed", Font(20, 7, 700, true, "Arial")},
      {"an em size (negative height)", Font(-13, 0, 400, false, "Times New Roman")},
  };
  for (const Case& c : cases) {
    // With the memo switched off the font is rendered afresh, which gives the reference that the
    // stored and recalled versions are held against.
    gdi::SetRealizedFontMemoFolder("");
    const gdi::RealizedFont rendered(c.font);
    gdi::SetRealizedFontMemoFolder(folder_);
    const std::string identity = gdi::RealizedFontIdentity(c.font, gdi::ChooseFontSource(c.font));
    ASSERT_FALSE(identity.empty()) << c.what;
    // Nothing may be stored under this identity yet. That proves the next construction has to
    // render, and that no two cases share an identity.
    EXPECT_FALSE(gdi::RecallRealizedFont(identity).has_value()) << c.what;

    const gdi::RealizedFont first(c.font);  // a first run renders and stores it
    ExpectSameFont(first, rendered, c.what);
    ASSERT_TRUE(gdi::RecallRealizedFont(identity).has_value()) << c.what;
    const gdi::RealizedFont later(c.font);  // a later run reads it
    ExpectSameFont(later, rendered, c.what);
  }
  // One file for each case: reading a font back must not add another.
  EXPECT_EQ(Files().size(), std::size(cases));
  struct stat info {};
  ASSERT_EQ(stat(folder_.c_str(), &info), 0);
  // Folder and files must be open to their owner alone, whatever the default permissions are.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((folder_ + "/" + Files().front()).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(RealizedFontMemoTest, TheStoredRealizationIsWhatALaterRunDraws) {
  // Stored glyphs that differ from FreeType's show that the file, not a new
  // rendering, made the font.
  gdi::SetRealizedFontMemoFolder(folder_);
  // The same request is used for the identity and for the construction below, so the constructor
  // looks for exactly the entry planted here.
  const LOGFONT font = gdi::SystemLogFont();
  const std::string identity = gdi::RealizedFontIdentity(font, gdi::ChooseFontSource(font));
  gdi::FontMetrics metrics;
  // The System font asks for a height of 16, so 99 can only come from the stored file.
  metrics.height = 99;
  metrics.face = "Stored";
  std::array<gdi::Glyph, 256> glyphs;
  glyphs['A'].width = 2;
  glyphs['A'].rows = 1;
  glyphs['A'].advance = 42;
  // Ink holds one byte per pixel, row by row, so a glyph 2 wide and 1 high needs two bytes.
  glyphs['A'].ink = {1, 0};
  gdi::RememberRealizedFont(identity, metrics, glyphs);

  const gdi::RealizedFont later(font);
  EXPECT_EQ(later.metrics().height, 99);
  EXPECT_EQ(later.metrics().face, "Stored");
  EXPECT_EQ(later.advance('A'), 42);
  EXPECT_EQ(later.glyph('A').ink, std::vector<std::uint8_t>({1, 0}));
}

TEST_F(RealizedFontMemoTest, TheIdentityFollowsTheFontFileAndTheRequest) {
  // Needed even though no font is realized here, since identities are empty while no folder is
  // set.
  gdi::SetRealizedFontMemoFolder(folder_);
  gdi::FontSource source = gdi::ChooseFontSource(gdi::SystemLogFont());
  ASSERT_FALSE(source.path.empty());
  {
    std::ifstream in(source.path, std::ios::binary);
    std::ofstream(dir_ + "/copy.ttf", std::ios::binary) << in.rdbuf();
  }
  // Works on a copy of the font file, because the test later changes its modification time and
  // deletes it.
  source.path = dir_ + "/copy.ttf";
  const LOGFONT font = gdi::SystemLogFont();
  const std::string before = gdi::RealizedFontIdentity(font, source);
  ASSERT_FALSE(before.empty());
  // Asking twice with nothing changed must give the same identity, or a stored font would never be
  // found again.
  EXPECT_EQ(gdi::RealizedFontIdentity(font, source), before);

  LOGFONT taller = font;
  taller.lfHeight += 1;
  EXPECT_NE(gdi::RealizedFontIdentity(taller, source), before) << "another height";
  gdi::FontSource bolder = source;
  // The flag is flipped, not set, so the source differs whichever value the font choice gave it.
  bolder.syntheticBold = !bolder.syntheticBold;
  EXPECT_NE(gdi::RealizedFontIdentity(font, bolder), before) << "synthetic bold";
  LOGFONT trailing = font;  // bytes after the face name's end do not count
  // "System" ends well before this byte, so the name reads the same. An identity built from the
  // raw array would differ here and miss the stored font.
  trailing.lfFaceName[LF_FACESIZE - 1] = 'x';
  EXPECT_EQ(gdi::RealizedFontIdentity(trailing, source), before);

  // The first entry leaves the access time as it is; the second sets the modification time to
  // 12345 seconds after the epoch. The content stays the same, so the changed time alone must
  // alter the identity.
  const timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, source.path.c_str(), times, 0), 0);
  EXPECT_NE(gdi::RealizedFontIdentity(font, source), before) << "the font file changed";
  unlink(source.path.c_str());
  // Without the file there is nothing to tie a stored font to, so the answer is the empty string
  // and not an error.
  EXPECT_EQ(gdi::RealizedFontIdentity(font, source), "") << "the font file is gone";
  gdi::SetRealizedFontMemoFolder("");
  EXPECT_EQ(gdi::RealizedFontIdentity(gdi::SystemLogFont(), gdi::ChooseFontSource(gdi::SystemLogFont())), "")
      << "no memo folder";
}

TEST_F(RealizedFontMemoTest, DamagedOrForeignFilesAreNotBelieved) {
  std::string identity, path;
  ASSERT_NO_FATAL_FAILURE(StoreSystemFontMemo(&identity, &path));
  const LOGFONT font = gdi::SystemLogFont();
  std::string good;
  {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    good = text.str();
  }
  // Confirms that the untouched file is accepted, so the refusals below come from the damage
  // alone.
  ASSERT_TRUE(gdi::RecallRealizedFont(identity).has_value());

  // Where the first glyph's width sits: after the magic line, the identity,
  // fifteen metric fields and the face name.
  const std::string face = gdi::RealizedFont(font).metrics().face;
  // Offset of the first byte after the format line, from which the binary fields are counted.
  const std::size_t magic = good.find('\n') + 1;
  // The identity and the face name each follow a four-byte field, hence the two extra 4s; the
  // fifteen metrics take 60 bytes. A glyph record begins with five four-byte numbers, so its width
  // lies 8 bytes in, its rows 12 and its ink 20.
  const std::size_t firstGlyph = magic + 4 + identity.size() + 15 * 4 + 4 + face.size();
  std::string hugeGlyph = good;
  // A width of 1048576 pixels.
  const std::int32_t huge = 1 << 20;
  std::memcpy(hugeGlyph.data() + firstGlyph + 8, &huge, sizeof huge);
  // An ink byte other than 0 and 1, in the first glyph that has ink.
  std::string badInk = good;
  // A glyph without ink is just its 20-byte header, so steps of 20 stay on record boundaries until
  // the first glyph that has ink. The loop condition keeps both reads inside the data.
  for (std::size_t at = firstGlyph; at + 20 <= badInk.size();) {
    std::int32_t width = 0, rows = 0;
    std::memcpy(&width, badInk.data() + at + 8, 4);
    std::memcpy(&rows, badInk.data() + at + 12, 4);
    if (width * rows > 0) {
      badInk[at + 20] = 2;
      break;
    }
    at += 20;
  }
  // Had no glyph with ink been found, the copy would equal the valid file and its case below would
  // test nothing.
  ASSERT_NE(badInk, good);
  std::string otherIdentity = good;
  // Flips one bit of the first identity byte. The length and the file name stay right, so only
  // comparing the stored identity with the requested one can reveal the difference.
  otherIdentity[magic + 4] ^= 1;

  struct Case {
    const char* what;
    std::string bytes;
    mode_t mode;
  };
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() - 7), 0600},
      {"bytes after the end", good + "x", 0600},
      {"another format", "platform-realized-font 0\n" + good.substr(magic), 0600},
      {"a glyph larger than any font has", hugeGlyph, 0600},
      {"ink that is not 0 or 1", badInk, 0600},
      {"another identity (a name clash)", otherIdentity, 0600},
      {"others may write it", good, 0622},
      {"empty", "", 0600},
  };
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    // Rewriting an existing file keeps its old mode, so the mode is set each round; otherwise the
    // 0622 of one case would carry over and hide why the next is refused.
    chmod(path.c_str(), c.mode);
    EXPECT_FALSE(gdi::RecallRealizedFont(identity).has_value()) << c.what;
  }
  // A damaged file is replaced by the next realization.
  { const gdi::RealizedFont again(font); }
  EXPECT_TRUE(gdi::RecallRealizedFont(identity).has_value());

  // The file itself is valid at this point, so the folder's write permission for others is the
  // sole ground for refusal.
  chmod(folder_.c_str(), 0722);
  EXPECT_FALSE(gdi::RecallRealizedFont(identity).has_value()) << "others may write the folder";
  chmod(folder_.c_str(), 0700);
  EXPECT_TRUE(gdi::RecallRealizedFont(identity).has_value());
}

// Metrics a realization could never have are not believed: a program sizes
// its drawing by them (a height of 2^30 made a message box ask for more
// memory than there is).
TEST_F(RealizedFontMemoTest, MetricsBeyondAnyFontAreNotBelieved) {
  gdi::SetRealizedFontMemoFolder(folder_);
  const LOGFONT font = gdi::SystemLogFont();
  const std::string identity = gdi::RealizedFontIdentity(font, gdi::ChooseFontSource(font));
  ASSERT_FALSE(identity.empty());
  // Blank glyphs serve the planted files throughout, so only the metrics differ between them; the
  // last check shows that the glyphs themselves are acceptable.
  std::array<gdi::Glyph, 256> glyphs;
  // Copies the metrics out of a temporary font. Creating that font also stores a valid memo, since
  // the folder is already set.
  const gdi::FontMetrics sane = gdi::RealizedFont(gdi::SystemLogFont()).metrics();
  struct Case {
    const char* what;
    std::function<void(gdi::FontMetrics&)> change;
  };
  const Case cases[] = {
      {"a height of 2^30", [](gdi::FontMetrics& m) { m.height = 1 << 30; }},
      {"a negative height of -2^30", [](gdi::FontMetrics& m) { m.height = -(1 << 30); }},
      {"an ascent of a million", [](gdi::FontMetrics& m) { m.ascent = 1000000; }},
      {"a descent of a million", [](gdi::FontMetrics& m) { m.descent = 1000000; }},
      {"an average width of a million", [](gdi::FontMetrics& m) { m.aveCharWidth = 1000000; }},
      {"a widest character of a million", [](gdi::FontMetrics& m) { m.maxCharWidth = 1000000; }},
      {"an external leading of a million", [](gdi::FontMetrics& m) { m.externalLeading = 1000000; }},
      {"an overhang of a million", [](gdi::FontMetrics& m) { m.overhang = 1000000; }},
      {"a weight beyond the heaviest", [](gdi::FontMetrics& m) { m.weight = 100000; }},
      {"a negative weight", [](gdi::FontMetrics& m) { m.weight = -1; }},
      {"an underline a million rows down", [](gdi::FontMetrics& m) { m.underlineBelow = 1000000; }},
      {"a face name of 100000 characters", [](gdi::FontMetrics& m) { m.face = std::string(100000, 'F'); }},
  };
  for (const Case& c : cases) {
    // Starts again from the sound metrics each time, so a case carries one bad value and not those
    // of earlier cases.
    gdi::FontMetrics metrics = sane;
    c.change(metrics);
    // A valid file is already in place, from the font made above or from the previous round's
    // realization. The refusal that follows therefore also shows that this call did not leave the
    // old file standing.
    gdi::RememberRealizedFont(identity, metrics, glyphs);
    EXPECT_FALSE(gdi::RecallRealizedFont(identity).has_value()) << c.what;
    // The font is realized again, with FreeType's own metrics.
    EXPECT_EQ(gdi::RealizedFont(font).metrics().height, sane.height) << c.what;
  }
  // The counterpart to the refusals: the same identity and glyphs are accepted once the metrics
  // are sound.
  gdi::RememberRealizedFont(identity, sane, glyphs);
  EXPECT_TRUE(gdi::RecallRealizedFont(identity).has_value()) << "the same file with sane metrics";
}

// A pipe in the memo's place is refused at once rather than waited on.
TEST_F(RealizedFontMemoTest, APipeInTheMemosPlaceIsNotWaitedOn) {
  std::string identity, path;
  // Stores a real memo first because that is how the test learns the exact path at which the
  // recall will look.
  ASSERT_NO_FATAL_FAILURE(StoreSystemFontMemo(&identity, &path));
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // Opening a pipe for reading normally blocks until a writer appears, so the recall runs on its
  // own thread and a hang becomes a failed check instead of a stuck test.
  auto recall = std::async(std::launch::async, [&] { return gdi::RecallRealizedFont(identity).has_value(); });
  const bool ended = recall.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!ended) {
    // Lets the waiting open go on, so that the test can end.
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    // A non-blocking open for writing fails when no reader is waiting, so there may be no
    // descriptor to close.
    if (writer >= 0) close(writer);
  }
  EXPECT_TRUE(ended) << "recalling waited on the pipe";
  // Fetched after the writer has come and gone, so that a recall stuck in the open has been
  // released and this cannot wait forever on it.
  EXPECT_FALSE(recall.get());
}

}  // namespace
