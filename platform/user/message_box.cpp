// MessageBox through the dialog manager's implementation, a stderr form
// until one is installed, and the run-time error report.
#include <cstdio>
#include <string>
#include <utility>

#include "platform/display/display.h"
#include "platform/kernel/runtime_error.h"
#include "platform/user/message_box_buttons.h"
#include "platform/user/message_box_hook.h"
#include "platform/user/runtime_error_box.h"
#include "platform/user/user.h"
#include "platform/user/wm_context.h"

namespace {

void ReportInBox(int errorNumber) {
  const std::string text = "Run-time error " + std::to_string(errorNumber) + ".";
  MessageBox(GetActiveWindow(), text.c_str(), "Error", MB_OK | MB_ICONHAND | MB_TASKMODAL);
}

}  // namespace

MessageBoxImplementation SetMessageBoxImplementation(MessageBoxImplementation impl) {
  return std::exchange(wm::Ctx().hooks.messageBox, impl);
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (const MessageBoxImplementation box = wm::Ctx().hooks.messageBox) return box(owner, text, caption, type);
  // The default button: the answer when nobody can choose.
  const int answer = MessageBoxDefaultAnswer(type);
  std::fprintf(stderr, "[%s] %s (answered %d)\n", caption ? caption : "Error", text ? text : "", answer);
  return answer;
}

// Through the display's bell; a program with no display yet opens none
// for a beep.
void MessageBeep(UINT) {
  if (HasDisplay()) Display().Bell();
}

void InstallRunTimeErrorBox() { SetRunTimeErrorReporter(&ReportInBox); }
