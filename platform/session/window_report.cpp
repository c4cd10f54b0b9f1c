/*
 * Turns window records into tab-separated text and back. The encoder writes a W line for a window
 * and then an R line for each of its rows. The decoder splits at line feeds and tabs first and
 * unescapes afterwards, which works because an escaped field holds neither character raw. An R
 * line names no window, so the order of lines matters: a row joins the window decoded last.
 */
#include "platform/session/window_report.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace session {

std::string EscapeField(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

namespace {

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text has nothing to escape and is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char next = text[++i];
    out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
  }
  return out;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    // For the last field tab is npos, and npos - start still covers all that is left. An empty
    // line gives one empty field, so f[0] always exists for the decoder.
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Base 0 reads the hexadecimal handles as well as the decimal ids: "0x0010" and "16" both give 16.
long Number(const std::string& field) { return std::strtol(field.c_str(), nullptr, 0); }

}  // namespace

std::string EncodeWindowReport(const std::vector<WindowRecord>& windows) {
  std::string report;
  char numbers[160];
  for (const WindowRecord& w : windows) {
    std::snprintf(numbers, sizeof numbers, "W\t0x%04X\t0x%04X\t", w.hwnd, w.parent);
    report += numbers + EscapeField(w.className);
    std::snprintf(numbers, sizeof numbers, "\t%d\t", w.id);
    report += numbers + EscapeField(w.title);
    std::snprintf(numbers, sizeof numbers, "\t%d,%d,%d,%d\t0x%08X\t%d\n", w.rect.left, w.rect.top,
                  w.rect.right, w.rect.bottom, w.style, w.visible ? 1 : 0);
    report += numbers;
    for (const std::string& row : w.rows) report += "R\t" + EscapeField(row) + "\n";
  }
  return report;
}

std::vector<WindowRecord> DecodeWindowReport(const std::string& report) {
  std::vector<WindowRecord> windows;
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f = Fields(line);
    if (f[0] == "R" && f.size() == 2 && !windows.empty()) {
      windows.back().rows.push_back(Unescape(f[1]));
      continue;
    }
    if (f[0] != "W" || f.size() != 9) continue;
    WindowRecord w;
    w.hwnd = static_cast<HWND>(Number(f[1]));
    w.parent = static_cast<HWND>(Number(f[2]));
    w.className = Unescape(f[3]);
    w.id = static_cast<int>(Number(f[4]));
    w.title = Unescape(f[5]);
    if (std::sscanf(f[6].c_str(), "%d,%d,%d,%d", &w.rect.left, &w.rect.top, &w.rect.right,
                    &w.rect.bottom) != 4)
      continue;
    w.style = static_cast<DWORD>(std::strtoul(f[7].c_str(), nullptr, 0));
    w.visible = f[8] == "1";
    windows.push_back(w);
  }
  return windows;
}

}  // namespace session
