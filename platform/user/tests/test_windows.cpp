/*
 * Windows of the classes made here log each message in the one Recorder of the process before it
 * is answered. A window's own handler is preferred to anyHandler, and a message left unanswered
 * goes on to DefWindowProc. Tests then read the log back, filtered by message or window.
 */
#include "platform/user/tests/test_windows.h"

#include <set>

Recorder& Recorder::Get() {
  static Recorder recorder;
  return recorder;
}

std::vector<Recorded> Recorder::Of(UINT message) const {
  std::vector<Recorded> out;
  for (const Recorded& r : log)
    if (r.message == message) out.push_back(r);
  return out;
}

std::vector<UINT> Recorder::Sequence(HWND hwnd, const std::vector<UINT>& keep) const {
  std::vector<UINT> out;
  const std::set<UINT> wanted(keep.begin(), keep.end());
  for (const Recorded& r : log)
    if ((!hwnd || r.hwnd == hwnd) && (wanted.empty() || wanted.count(r.message))) out.push_back(r.message);
  return out;
}

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Recorder& rec = Recorder::Get();
  rec.log.push_back(Recorded{hwnd, message, wParam, lParam});
  auto it = rec.handlers.find(hwnd);
  // Copied, so a handler may replace or erase its own entry while it runs.
  Handler handler = it != rec.handlers.end() ? it->second : rec.anyHandler;
  if (handler)
    if (auto answer = handler(hwnd, message, wParam, lParam)) return *answer;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

const char* TestClass(HBRUSH background, UINT style, int windowExtra, int classExtra) {
  // Map entries do not move and live as long as the process, so the names returned stay valid when
  // later calls add others.
  static std::map<std::string, std::string> names;
  const std::string key = std::to_string(background) + "/" + std::to_string(style) + "/" +
                          std::to_string(windowExtra) + "/" + std::to_string(classExtra);
  std::string& name = names[key];
  name = "Test" + key;
  // Registered again after a reset, which takes the program's classes away.
  WNDCLASS existing;
  if (GetClassInfo(0, name.c_str(), &existing)) return name.c_str();
  WNDCLASS wc;
  wc.style = style;
  wc.lpfnWndProc = &RecordingProc;
  wc.hbrBackground = background;
  wc.cbWndExtra = windowExtra;
  wc.cbClsExtra = classExtra;
  wc.lpszClassName = name.c_str();
  RegisterClass(&wc);
  return name.c_str();
}
