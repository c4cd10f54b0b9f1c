/*
 * Works out where an autostart entry belongs and what it says, with the program path escaped for
 * its Exec line.
 */
#include "quillet/notify/autostart_entry.h"

#include <sstream>
#include <string_view>

std::optional<std::string> AutostartFolder(const EnvironmentReader& environment) {
  const char* configHome = environment("XDG_CONFIG_HOME");
  // An empty or relative value falls through to HOME.
  if (configHome && configHome[0] == '/') return std::string(configHome) + "/autostart";
  const char* home = environment("HOME");
  if (home && *home) return std::string(home) + "/.config/autostart";
  return std::nullopt;
}

// Escapes in two layers, and the order matters: /opt/a$b is first quoted as "/opt/a\$b", then its
// backslash is doubled, giving "/opt/a\\$b". A control character gives no value.
std::optional<std::string> DesktopExecOf(const std::string& program) {
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  bool quote = false;
  std::string argument;
  for (char c : program) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return std::nullopt;
    if (kReserved.find(c) != std::string_view::npos) quote = true;
    // Inside quotes ", `, $ and \ take a backslash; % is a field code
    // unless doubled.
    if (c == '"' || c == '`' || c == '$' || c == '\\') argument += '\\';
    argument += c == '%' ? "%%" : std::string(1, c);
  }
  if (quote) argument = "\"" + argument + "\"";
  // The string escapes of every value come first: each backslash doubled.
  std::string value;
  for (char c : argument) value += c == '\\' ? "\\\\" : std::string(1, c);
  return value;
}

// Replaces the template's Exec line whole and copies the other lines, ending each with a line end.
std::string AutostartEntryText(const std::string& exec) {
  std::istringstream lines(kAutostartTemplate);
  std::string text, line;
  while (std::getline(lines, line)) text += (line.starts_with("Exec=") ? "Exec=" + exec : line) + "\n";
  return text;
}
