// The texts of the published menu files: Exec quoting, string escapes, and
// file names that carry only safe characters whatever the names hold.
#include <string>

#include <gtest/gtest.h>

#include "platform/programs/progman/desktop_entries.h"

namespace {

struct ExecCase {
  ItemProgram program;
  const char* exec;  // as written after "Exec="
};

// The expected values carry two layers of escaping on top of the C++ literal's own. The quoting
// puts a backslash before a dollar sign, backquote, double quote or backslash, and the
// string-value rules then double each backslash. So a dollar sign ends up behind two backslashes
// in the file, and one backslash in a path becomes four. A percent sign is doubled, as a reader
// would otherwise take it for a field code.
TEST(DesktopEntries, ExecQuotesEveryArgumentAndEscapesWhatTheQuotingReserves) {
  const ExecCase cases[] = {
      {{"/home/u/QUILLET/quillet.exe", {}, "/home/u/QUILLET"}, "\"/home/u/QUILLET/quillet.exe\""},
      {{"/home/u/my apps/x.exe", {"a b", "c"}, ""}, "\"/home/u/my apps/x.exe\" \"a b\" \"c\""},
      {{"/p/$HOME`id`", {"\"q\""}, ""}, "\"/p/\\\\$HOME\\\\`id\\\\`\" \"\\\\\"q\\\\\"\""},
      {{"/p/back\\slash", {}, ""}, "\"/p/back\\\\\\\\slash\""},
      {{"/p/100%", {"%f"}, ""}, "\"/p/100%%\" \"%%f\""},
      {{"/p/a;b|c&d>e<f~g*h?i#j(k)'l", {}, ""}, "\"/p/a;b|c&d>e<f~g*h?i#j(k)'l\""},
  };
  // The first case also has a folder as the program's third field, which must not show up in the
  // value.
  for (const ExecCase& c : cases) EXPECT_EQ(ExecValue(c.program), c.exec) << c.program.path;
}

// Only a blank at the start needs the escape, because a reader ignores blanks right after the
// equals sign; the one in "in side" stays.
TEST(DesktopEntries, StringValuesEscapeBackslashesAndALeadingBlank) {
  EXPECT_EQ(StringValue("plain"), "plain");
  EXPECT_EQ(StringValue("a\\b"), "a\\\\b");
  EXPECT_EQ(StringValue(" lead"), "\\slead");
  EXPECT_EQ(StringValue("in side"), "in side");
}

// The names try path pieces, shell characters, bytes above 0x7F, a lone dash and a name that
// already ends in the extension.
TEST(DesktopEntries, FileNamesUseOnlySafeCharactersAndTheNameOnlyAppearsInName) {
  const char* names[] = {"Quillet", "../../etc/passwd", "a b;c$d`e", "\xC9t\xE9 caf\xE9", "-", "x.desktop"};
  for (const char* name : names) {
    ProgramGroup group{name, {}};
    ProgramItem item{"C:\\Q\\q.exe", name, "", 0};
    const std::string file = ItemFileName(group, item);
    // The dot has to be in the allowed set for the extension, so the check for ".." further down
    // is made separately.
    for (const std::string& fileName : {file, GroupFileStem(group), GroupCategory(group)})
      for (char c : fileName)
        EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.')
            << fileName;
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    EXPECT_EQ(file.rfind("platform-progman-", 0), 0u) << file;
    EXPECT_EQ(file.find(".."), std::string::npos);
    EXPECT_EQ(file.substr(file.size() - 8), ".desktop");
  }
  // Names that differ only in what the stem drops still get their own files;
  // names that differ only in case are the same group.
  EXPECT_NE(GroupFileStem({"a b", {}}), GroupFileStem({"a-b", {}}));
  EXPECT_EQ(GroupFileStem({"Quillet", {}}), GroupFileStem({"QUILLET", {}}));
}

TEST(DesktopEntries, TheEntryOfAnItem) {
  const ProgramGroup group{"Caf\xE9 Tools", {}};
  const ProgramItem item{"C:\\Q\\q.exe", "My \\ App", "", 0};
  const ItemProgram program{"/home/u/Q/q.exe", {}, "/home/u/Q"};
  const std::string category = GroupCategory(group);
  // The whole text is compared, so the order of the keys counts and an extra line fails. The
  // category comes from GroupCategory, which leaves its spelling out of this test.
  EXPECT_EQ(DesktopEntryText(group, item, program),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Version=1.0\n"
            "Name=My \\\\ App\n"
            "Exec=\"/home/u/Q/q.exe\"\n"
            "Path=/home/u/Q\n"
            "Icon=application-x-executable\n"
            "Terminal=false\n"
            "StartupWMClass=q\n"
            "Categories=" + category + ";\n");
  EXPECT_EQ(MergedMenuText(group).rfind(
                "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n<Menu>\n",
                0),
            0u)
      << MergedMenuText(group);
  EXPECT_NE(MergedMenuText(group).find("<Category>" + category + "</Category>"), std::string::npos);
  EXPECT_NE(MergedMenuText(group).find("<Directory>" + GroupFileStem(group) + ".directory</Directory>"),
            std::string::npos);
  // The group's name holds é as the single byte E9, and the directory entry must hold it as UTF-8,
  // C3 A9.
  EXPECT_NE(DirectoryEntryText(group).find("\nName=Caf\xC3\xA9 Tools\n"), std::string::npos);
}

}  // namespace
