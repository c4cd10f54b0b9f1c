// The description of a process's windows that spy asks for: one line per
// window, tab-separated, each parent before its children, and for a list box
// one line per row after its window's line. Texts are escaped (\t, \n, \\)
// so that any title travels.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/types.h"

namespace session {

struct WindowRecord {
  HWND hwnd = 0;
  HWND parent = 0;
  std::string className;
  int id = 0;
  std::string title;
  RECT rect;  // screen coordinates
  DWORD style = 0;
  bool visible = false;
  std::vector<std::string> rows;  // list-box rows
};

std::string EncodeWindowReport(const std::vector<WindowRecord>& windows);
// Lines that do not parse are skipped.
std::vector<WindowRecord> DecodeWindowReport(const std::string& report);

// A text as one tab-separated field: tab, line feed and backslash escaped
// as \t, \n and \\ (the report's form, and spy's output).
std::string EscapeField(const std::string& text);

}  // namespace session
