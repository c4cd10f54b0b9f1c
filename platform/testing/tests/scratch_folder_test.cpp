// ScratchFolder and CurrentFolder: a fresh folder that is current for the
// object's life, the previous current folder put back afterwards, and
// nothing left behind (read-only entries included) while what a link
// points to stays as it was.
#include "platform/testing/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// The inner block ends the object's life before the last two checks, which look at what its
// destructor did.
TEST(ScratchFolder, IsAnEmptyFolderOfItsOwnThatIsCurrentUntilItGoes) {
  const fs::path before = fs::current_path();
  fs::path made;
  {
    ScratchFolder scratch("scratch-test");
    made = scratch.Path();
    // current_path gives a path with links resolved, so the expected one is made canonical too;
    // the temporary folder may itself be reached through a link.
    EXPECT_EQ(fs::current_path(), fs::canonical(made));
    EXPECT_TRUE(fs::equivalent(made.parent_path(), fs::temp_directory_path()));
    EXPECT_TRUE(fs::is_empty(made));
    // Leaves a file behind so that the removal has to deal with a folder that is not empty.
    std::ofstream(made / "note.txt") << "written in the scratch folder";
    EXPECT_TRUE(fs::exists(scratch / "note.txt"));
  }
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_FALSE(fs::exists(made));
}

// Both objects live at once, and the later one decides the current folder. They are destroyed in
// reverse order, so each can put back the folder it found.
TEST(ScratchFolder, FoldersOfOneLabelAreApart) {
  ScratchFolder first("same-label");
  ScratchFolder second("same-label");
  EXPECT_NE(first.Path(), second.Path());
  EXPECT_EQ(fs::current_path(), fs::canonical(second.Path()));
}

// Characters unfit for a plain name become underscores one for one, a long label is cut to 100
// characters, and labels that give no usable name fall back to "scratch" or, when empty, to the
// program's name.
TEST(ScratchFolder, ItsNameIsThePlainFormOfTheLabel) {
  const struct {
    std::string label;
    std::string prefix;  // of the folder's name, before the six random characters
  } cases[] = {
      {"Suite.Name", "Suite.Name-"},
      {"Params/Case/3", "Params_Case_3-"},
      {"a b\tc*?", "a_b_c__-"},
      {"..", "scratch-"},
      {std::string(300, 'x'), std::string(100, 'x') + "-"},
      {"", std::string(program_invocation_short_name) + "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchFolder scratch(c.label);
    const std::string name = scratch.Path().filename().string();
    EXPECT_EQ(name.substr(0, c.prefix.size()), c.prefix);
    // The exact length shows that nothing stands between prefix and random part: "Params_Case_3-"
    // has 14 characters, so the whole name has 20.
    EXPECT_EQ(name.size(), c.prefix.size() + 6);
  }
}

TEST(ScratchFolder, CanMakeAFolderInsideItTheCurrentOne) {
  const fs::path before = fs::current_path();
  fs::path made;
  {
    ScratchFolder scratch("scratch-inner", "source/deeper");
    made = scratch.Path();
    // Path() stays the outer folder while the current one is two levels down, and neither level
    // was made by the test.
    EXPECT_EQ(fs::current_path(), fs::canonical(made / "source" / "deeper"));
  }
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_FALSE(fs::exists(made));
}

TEST(ScratchFolder, RefusesACurrentFolderOutsideItself) {
  const fs::path before = fs::current_path();
  // The temporary folder's path is absolute, so it cannot lie inside the new folder. A constructor
  // that throws gets no destructor call, so it must itself leave the current folder as it was.
  EXPECT_THROW(ScratchFolder("scratch-outside", fs::temp_directory_path()), std::invalid_argument);
  EXPECT_EQ(fs::current_path(), before);
}

// (Run as root, permissions keep nothing from being removed, so there this
// shows only that such a tree goes.)
TEST(ScratchFolder, RemovesReadOnlyFilesAndFolders) {
  fs::path made;
  {
    ScratchFolder scratch("scratch-read-only");
    made = scratch.Path();
    fs::create_directories(made / "locked" / "inner");
    std::ofstream(made / "locked" / "inner" / "file") << "kept from writing";
    // Permissions are taken away from the inside out: once `locked` loses its execute permission,
    // an ordinary user can no longer reach the paths below it.
    fs::permissions(made / "locked" / "inner" / "file", fs::perms::owner_read);
    fs::permissions(made / "locked" / "inner", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(made / "locked", fs::perms::owner_read);
  }
  EXPECT_FALSE(fs::exists(made));
}

TEST(ScratchFolder, LeavesWhatALinkInItPointsTo) {
  // Declared before the folder with the link, so it outlives it and the target can be checked
  // after the removal.
  ScratchFolder outside("scratch-outside-target");
  const fs::path target = outside / "target";
  fs::create_directory(target);
  std::ofstream(target / "file") << "not the scratch folder's";
  fs::permissions(target / "file", fs::perms::owner_read);
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_exec);
  {
    ScratchFolder scratch("scratch-with-link");
    fs::create_directory_symlink(target, scratch / "link");
  }
  EXPECT_TRUE(fs::exists(target / "file"));
  // Removing read-only entries may need their permissions loosened, so unchanged permissions show
  // that this was not done through the link either.
  EXPECT_EQ(fs::status(target / "file").permissions(), fs::perms::owner_read);
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_exec);
}

TEST(CurrentFolder, EntersAFolderAndPutsBackThePreviousOne) {
  ScratchFolder scratch("current-folder");
  fs::create_directory(scratch / "other");
  {
    CurrentFolder other(scratch / "other");
    EXPECT_EQ(fs::current_path(), fs::canonical(scratch / "other"));
  }
  EXPECT_EQ(fs::current_path(), fs::canonical(scratch.Path()));
  // Entering a missing folder throws, and the check after it shows that the failed attempt did not
  // move the current folder.
  EXPECT_THROW(CurrentFolder(scratch / "missing"), fs::filesystem_error);
  EXPECT_EQ(fs::current_path(), fs::canonical(scratch.Path()));
}

}  // namespace
