#include "quillet/window/e2e/reminder_lists.h"

#include <ctime>
#include <map>
#include <sstream>

#include "platform/testing/scoped_env.h"

namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

}  // namespace

Today LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char key[16], typed[16];
  std::strftime(key, sizeof key, "%y/%m/%d", &local);
  std::strftime(typed, sizeof typed, "%m/%d/%y", &local);
  return {key, typed};
}

// Text after the last CR LF is left out, so an unfinished last line doesn't count.
Lines FileLines(const std::string& bytes) {
  Lines lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// "93/12/24 Dentist" gives "12/24" + "/" + "93" + " - " + "Dentist". An item shorter than nine
// characters makes substr throw.
std::string Row(const std::string& item) { return item.substr(3, 5) + "/" + item.substr(0, 2) + " - " + item.substr(9); }

// A window line ties its handle to one of the two lists, and later row lines are added by that
// handle; rows listed before their window line are dropped.
ListRows ParseLists(const std::string& listing) {
  std::map<std::string, Lines*> byWindow;
  ListRows rows;
  std::stringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const auto f = Fields(line);
    if (f.size() >= 7 && f[0] == "window" && (f[6] == "501" || f[6] == "502"))
      byWindow[f[3]] = f[6] == "501" ? &rows.due : &rows.day;
    if (f.size() >= 4 && f[0] == "row" && byWindow.count(f[1])) byWindow[f[1]]->push_back(f[3]);
  }
  return rows;
}

ListRows ListsThroughSpy(XvfbSession& xvfb, const std::string& spy, const std::string& sessionDir) {
  // Must be set before spy starts, as spy inherits the environment.
  ScopedEnv session("PLATFORM_SESSION_DIR", sessionDir.c_str());
  return ParseLists(xvfb.Run({spy, "list"}).out);
}
