/*
 * Checks the desktop entry that starts the companion at login: the quoting of its program path,
 * the text built around that path, and the folder it belongs in. The quoted path from the first
 * step is what the second puts into the Exec line. A path that cannot be written, or an
 * environment that names no folder, gives nullopt.
 */
#include "quillet/notify/autostart_entry.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(AutostartEntry, ExecOfAPath) {
  struct Case {
    const char* path;
    std::optional<std::string> exec;
  };
  // Two layers of escaping apply. Inside quotes a $ gets a backslash, and the entry's own string
  // rules then double it, so a$b is written with two backslashes; a backslash in the path ends up
  // as four. A percent sign is doubled because a single one starts a field code.
  const Case cases[] = {
      {"/usr/bin/quillet-notify", "/usr/bin/quillet-notify"},
      {"/opt/my apps/quillet-notify", "\"/opt/my apps/quillet-notify\""},
      {"/opt/100%/quillet-notify", "/opt/100%%/quillet-notify"},
      {"/opt/a$b/q", "\"/opt/a\\\\$b/q\""},
      {"/opt/a\"b/q", "\"/opt/a\\\\\"b/q\""},
      {"/opt/a\\b/q", "\"/opt/a\\\\\\\\b/q\""},
      {"/opt/a`b/q", "\"/opt/a\\\\`b/q\""},
      {"/opt/it's/q", "\"/opt/it's/q\""},
      {"/opt/new\nline/q", std::nullopt},
      {"/opt/tab\t/q", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopExecOf(c.path), c.exec) << c.path;
}

TEST(AutostartEntry, TemplateWithExec) {
  const std::string text = AutostartEntryText("\"/opt/my apps/quillet-notify\"");
  EXPECT_TRUE(text.starts_with("[Desktop Entry]\n"));
  EXPECT_NE(text.find("\nExec=\"/opt/my apps/quillet-notify\"\n"), std::string::npos);
  // The template's own command must be replaced, not left beside the new one.
  EXPECT_EQ(text.find("Exec=quillet-notify"), std::string::npos);
  EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
}

TEST(AutostartEntry, Folder) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::optional<std::string> folder;
  };
  // An empty or relative XDG_CONFIG_HOME counts as unset, so the folder under HOME is used.
  const Case cases[] = {
      {{{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}}, "/c/autostart"},
      {{{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/h"}}, "/h/.config/autostart"},
      {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/h"}}, "/h/.config/autostart"},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    // Answers as getenv does: null for a name not set, which differs from one set to an empty
    // string.
    const auto environment = [&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(AutostartFolder(environment), c.folder) << c.environment.size();
  }
}

}  // namespace
