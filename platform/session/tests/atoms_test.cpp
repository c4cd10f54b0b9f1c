/*
 * Exercises the global atom calls, and the local ones beside them, from within one process. The
 * atom a call returns is handed on to the find, name and delete calls, so a wrong number shows up
 * in the later steps. Deleting answers 0 on success and the atom itself on failure.
 */
#include "platform/session/atoms.h"

#include <string>

#include "platform/session/tests/session_fixture.h"

namespace {

using AtomsTest = SessionFixture;

// The string is cut to the returned length, so a refused atom gives "". The 300 bytes hold the
// longest name, 255 characters, and its terminator.
std::string GlobalName(ATOM atom) {
  char buffer[300] = {};
  UINT n = GlobalGetAtomName(atom, buffer, sizeof buffer);
  return std::string(buffer, n);
}

TEST_F(AtomsTest, NamesCompareWithoutCaseAndKeepFirstSpelling) {
  ATOM a = GlobalAddAtom("ProgMan");
  ASSERT_GE(a, 0xC000);
  EXPECT_EQ(GlobalAddAtom("PROGMAN"), a);
  EXPECT_EQ(GlobalFindAtom("progman"), a);
  EXPECT_EQ(GlobalName(a), "ProgMan");
  EXPECT_NE(GlobalAddAtom("progman2"), a);
  // Letters of the Windows-1252 set fold too: "\xC9t\xE9" is "Été" / "été".
  EXPECT_EQ(GlobalAddAtom("\xC9T\xC9"), GlobalAddAtom("\xE9t\xE9"));
}

TEST_F(AtomsTest, ReferencesAreCountedUntilTheLastDelete) {
  ATOM a = GlobalAddAtom("topic");
  ASSERT_EQ(GlobalAddAtom("Topic"), a);
  // The two adds made two references: this delete leaves one, and the next frees the name.
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("topic"), a);
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("topic"), 0);
  EXPECT_EQ(GlobalName(a), "");
  EXPECT_EQ(GlobalDeleteAtom(a), a) << "a deleted atom names nothing";
}

TEST_F(AtomsTest, IntegerAtomsNeedNoTable) {
  EXPECT_EQ(GlobalAddAtom("#123"), 123);
  EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(456)), 456);
  EXPECT_EQ(GlobalFindAtom("#123"), 123);
  EXPECT_EQ(GlobalName(123), "#123");
  EXPECT_EQ(GlobalDeleteAtom(123), 0);
}

struct BadName {
  const char* what;
  std::string name;
};

TEST_F(AtomsTest, BadNamesAreRefused) {
  // 256 is one more than the longest name allowed, and 49152 is 0xC000, where string atoms begin,
  // so it cannot be an integer atom.
  const BadName cases[] = {
      {"empty", ""},
      {"too long", std::string(256, 'x')},
      {"integer zero", "#0"},
      {"integer out of range", "#49152"},
  };
  for (const BadName& c : cases) {
    EXPECT_EQ(GlobalAddAtom(c.name.c_str()), 0) << c.what;
    EXPECT_EQ(GlobalFindAtom(c.name.c_str()), 0) << c.what;
  }
  EXPECT_NE(GlobalAddAtom(std::string(255, 'x').c_str()), 0) << "255 characters are allowed";
  EXPECT_EQ(GlobalAddAtom(nullptr), 0);
}

TEST_F(AtomsTest, AtomsThatNameNothingGiveNoName) {
  // 0xC000 and 0xFFFE are the two ends of the string atom range; 0xFFFF lies just past it.
  const ATOM cases[] = {0, 0xC000, 0xD123, 0xFFFE, 0xFFFF};
  for (ATOM atom : cases) {
    EXPECT_EQ(GlobalName(atom), "") << atom;
    EXPECT_EQ(GlobalDeleteAtom(atom), atom) << atom;
  }
  char small[4];
  ATOM a = GlobalAddAtom("abcdef");
  // Four bytes hold three characters and the terminator.
  EXPECT_EQ(GlobalGetAtomName(a, small, sizeof small), 3u);
  EXPECT_STREQ(small, "abc");
}

TEST_F(AtomsTest, ManyAtomsKeepDistinctNumbers) {
  std::vector<ATOM> atoms;
  for (int i = 0; i < 2000; ++i) atoms.push_back(GlobalAddAtom(("name" + std::to_string(i)).c_str()));
  // Frees 1000 of the 2000 names. In an open-addressed table a search has to go on past a deleted
  // slot, or odd names that once collided with an even one would no longer be found.
  for (int i = 0; i < 2000; i += 2) ASSERT_EQ(GlobalDeleteAtom(atoms[i]), 0);
  for (int i = 1; i < 2000; i += 2) {
    ASSERT_EQ(GlobalFindAtom(("NAME" + std::to_string(i)).c_str()), atoms[i]);
    ASSERT_EQ(GlobalName(atoms[i]), "name" + std::to_string(i));
  }
}

TEST_F(AtomsTest, LocalAtomsAreSeparateFromGlobalOnes) {
  ATOM local = AddAtom("OnlyHere");
  ASSERT_GE(local, 0xC000);
  EXPECT_EQ(FindAtom("onlyhere"), local);
  EXPECT_EQ(GlobalFindAtom("onlyhere"), 0);
  char buffer[32];
  EXPECT_EQ(GetAtomName(local, buffer, sizeof buffer), 8u);
  EXPECT_STREQ(buffer, "OnlyHere");
  EXPECT_EQ(DeleteAtom(local), 0);
  EXPECT_EQ(FindAtom("onlyhere"), 0);
}

}  // namespace
