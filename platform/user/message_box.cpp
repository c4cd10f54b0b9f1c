// MessageBox through the dialog manager's implementation, a stderr form
// until one is installed, and the run-time error report.
#include <cstdio>
#include <string>

#include "platform/kernel/runtime_error.h"
#include "platform/user/message_box_hook.h"
#include "platform/user/runtime_error_box.h"
#include "platform/user/user.h"

namespace {

MessageBoxImplementation implementation = nullptr;

// The default button of a box type: the answer when nobody can choose.
int DefaultAnswer(UINT type) {
  static const int kButtons[][3] = {
      {IDOK, IDOK, IDOK},            {IDOK, IDCANCEL, IDCANCEL},      {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL},       {IDYES, IDNO, IDNO},              {IDRETRY, IDCANCEL, IDCANCEL},
  };
  const UINT kind = type & MB_TYPEMASK;
  if (kind > 5) return IDOK;
  const UINT which = ((type & MB_DEFMASK) >> 8) % 3;
  return kButtons[kind][which];
}

void ReportInBox(int errorNumber) {
  const std::string text = "Run-time error " + std::to_string(errorNumber) + ".";
  MessageBox(GetActiveWindow(), text.c_str(), "Error", MB_OK | MB_ICONHAND | MB_TASKMODAL);
}

}  // namespace

MessageBoxImplementation SetMessageBoxImplementation(MessageBoxImplementation impl) {
  MessageBoxImplementation old = implementation;
  implementation = impl;
  return old;
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (implementation) return implementation(owner, text, caption, type);
  const int answer = DefaultAnswer(type);
  std::fprintf(stderr, "[%s] %s (answered %d)\n", caption ? caption : "Error", text ? text : "", answer);
  return answer;
}

void MessageBeep(UINT) {}

void InstallRunTimeErrorBox() { SetRunTimeErrorReporter(&ReportInBox); }
