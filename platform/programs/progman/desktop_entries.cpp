#include "platform/programs/progman/desktop_entries.h"

#include <cctype>

#include "platform/kernel/ansi_to_oem.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/program_class.h"
#include "platform/programs/progman/name_rules.h"

namespace {

constexpr const char* kFallbackIcon = "application-x-executable";

std::string QuotedArgument(std::string_view argument) {
  std::string out = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

bool EndsWithImageType(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string type = path.substr(dot + 1);
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return type == "png" || type == "svg" || type == "xpm";
}

// An icon file that desktops can draw (an image named by the item), else a
// themed icon every desktop has: a program's own icon cannot be read by them.
std::string IconValue(const ProgramItem& item) {
  std::string path;
  if (!item.iconPath.empty() && DosPathToLinux(AnsiToOem(item.iconPath), path) == DOS_OK && !path.empty() &&
      path[0] == '/' && EndsWithImageType(path))
    return StringValue(path);
  return kFallbackIcon;
}

}  // namespace

std::string GroupFileStem(const ProgramGroup& group) { return kPublishedPrefix + SafeFileStem(group.name); }

std::string GroupCategory(const ProgramGroup& group) { return "X-PlatformProgman-" + SafeFileStem(group.name); }

std::string ItemFileName(const ProgramGroup& group, const ProgramItem& item) {
  return GroupFileStem(group) + "-" + SafeFileStem(item.caption) + ".desktop";
}

std::string StringValue(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\')
      out += "\\\\";
    else if (i == 0 && text[i] == ' ')
      out += "\\s";
    else
      out += text[i];
  }
  return out;
}

std::string ExecValue(const ItemProgram& program) {
  std::string line = QuotedArgument(program.path);
  for (const std::string& argument : program.arguments) line += " " + QuotedArgument(argument);
  return StringValue(line);
}

std::string DesktopEntryText(const ProgramGroup& group, const ProgramItem& item, const ItemProgram& program) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Version=1.0\n"
         "Name=" + StringValue(AnsiToOem(item.caption)) + "\n"
         "Exec=" + ExecValue(program) + "\n"
         "Path=" + StringValue(program.folder) + "\n"
         "Icon=" + IconValue(item) + "\n"
         "Terminal=false\n"
         // The class the started program's windows carry, so that a task
         // bar shows them under this entry.
         "StartupWMClass=" + StringValue(ProgramClassName(program.path)) + "\n"
         // Only the group's own category: a registered one (Utility) would
         // also put the item under that heading of the desktop's menu, so
         // that it showed twice. The group's merged menu file places it.
         "Categories=" + GroupCategory(group) + ";\n";
}

std::string DirectoryEntryText(const ProgramGroup& group) {
  return "[Desktop Entry]\n"
         "Type=Directory\n"
         "Version=1.0\n"
         "Name=" + StringValue(AnsiToOem(group.name)) + "\n"
         "Icon=folder\n";
}

std::string MergedMenuText(const ProgramGroup& group) {
  const std::string stem = GroupFileStem(group);
  // Every menu file carries the menu format's document type line.
  return "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
         "<Menu>\n"
         "  <Name>Applications</Name>\n"
         "  <Menu>\n"
         "    <Name>" + stem + "</Name>\n"
         "    <Directory>" + stem + ".directory</Directory>\n"
         "    <Include>\n"
         "      <Category>" + GroupCategory(group) + "</Category>\n"
         "    </Include>\n"
         "  </Menu>\n"
         "</Menu>\n";
}
