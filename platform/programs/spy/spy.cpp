// spy: inspects and drives the windows of the session from the command line.
//
//   spy list                               every process and its windows
//   spy post  <hwnd> <msg> <wParam> <lParam>   (hwnd 0xFFFF: broadcast)
//   spy send  <hwnd> <msg> <wParam> <lParam>   prints the result
//   spy keys  <hwnd> <chord>...            e.g. ENTER, F5, a, ALT+F4
//   spy type  <hwnd> <text>                typed characters (UTF-8 given)
//   spy click <hwnd> <x> <y> [left|right]  at a point of the client area
//
// Numbers are decimal or 0x hexadecimal. Exit code 0 on success, 1 when the
// window or its process does not answer, 2 for a bad command line. A key
// or button released after its press closed the window (ENTER on a dialog)
// counts as played.
//
// list prints one tab-separated line per window, each parent before its
// children, and one line per list-box row after its list box:
//   window <pid> <module> <hwnd> <parent> <class> <id> <title> <l,t,r,b> <style> <visible|hidden>
//   row <hwnd> <index> <text>
// Texts have tab, newline and backslash escaped as \t, \n and \\.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/programs/spy/key_names.h"
#include "platform/session/messaging.h"
#include "platform/session/session.h"
#include "platform/session/window_report.h"

using namespace session;

namespace {

constexpr HWND kBroadcast = 0xFFFF;

int Usage() {
  std::fprintf(stderr,
               "usage: spy list\n"
               "       spy post|send <hwnd> <message> <wParam> <lParam>\n"
               "       spy keys <hwnd> <chord>...\n"
               "       spy type <hwnd> <text>\n"
               "       spy click <hwnd> <x> <y> [left|right]\n");
  return 2;
}

int List() {
  for (const PeerProcess& process : ListPeerProcesses()) {
    std::string report;
    if (!DescribeWindowsOf(process.pid, &report)) continue;  // no windows to show
    for (const WindowRecord& w : DecodeWindowReport(report)) {
      std::printf("window\t%d\t%s\t0x%04X\t0x%04X\t%s\t%d\t%s\t%d,%d,%d,%d\t0x%08X\t%s\n", process.pid,
                  EscapeField(process.module).c_str(), w.hwnd, w.parent, EscapeField(w.className).c_str(), w.id,
                  EscapeField(w.title).c_str(), w.rect.left, w.rect.top, w.rect.right, w.rect.bottom,
                  w.style, w.visible ? "visible" : "hidden");
      for (std::size_t i = 0; i < w.rows.size(); ++i)
        std::printf("row\t0x%04X\t%zu\t%s\n", w.hwnd, i, EscapeField(w.rows[i]).c_str());
    }
  }
  return 0;
}

// A command line read whole before the session is joined, so that a bad
// one is refused with the usage (2) whether or not a session answers.
struct Command {
  enum class Verb { List, Post, Send, Input } verb = Verb::List;
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::vector<InputBody> inputs;  // in the order they are played
};

std::optional<Command> ParseMessage(bool sent, const std::vector<std::string>& args) {
  if (args.size() != 4) return std::nullopt;
  auto hwnd = spy::ParseNumber(args[0], 1, 0xFFFF);
  auto message = spy::ParseNumber(args[1], 0, 0xFFFF);
  auto wParam = spy::ParseNumber(args[2], 0, 0xFFFF);
  auto lParam = spy::ParseNumber(args[3], INT32_MIN, UINT32_MAX);
  if (!hwnd || !message || !wParam || !lParam) return std::nullopt;
  Command c;
  c.verb = sent ? Command::Verb::Send : Command::Verb::Post;
  c.hwnd = static_cast<HWND>(*hwnd);
  c.message = static_cast<UINT>(*message);
  c.wParam = static_cast<WPARAM>(*wParam);
  c.lParam = static_cast<LPARAM>(static_cast<std::uint32_t>(*lParam));
  return c;
}

std::optional<Command> ParseInput(const std::string& verb, const std::vector<std::string>& args) {
  if (args.size() < 2) return std::nullopt;
  auto hwnd = spy::ParseNumber(args[0], 1, 0xFFFE);
  if (!hwnd) return std::nullopt;
  Command c;
  c.verb = Command::Verb::Input;
  c.hwnd = static_cast<HWND>(*hwnd);
  auto play = [&c](InputKind kind, UINT code, int x = 0, int y = 0) {
    c.inputs.push_back(InputBody{c.hwnd, static_cast<std::uint16_t>(kind), code, 0, x, y});
  };
  if (verb == "keys") {
    for (std::size_t i = 1; i < args.size(); ++i) {
      auto chord = spy::ParseChord(args[i]);
      if (!chord) {
        std::fprintf(stderr, "spy: unknown key %s\n", args[i].c_str());
        return std::nullopt;
      }
      for (UINT key : *chord) play(InputKind::KeyDown, key);
      for (auto key = chord->rbegin(); key != chord->rend(); ++key) play(InputKind::KeyUp, *key);
    }
  } else if (verb == "type") {
    if (args.size() != 2) return std::nullopt;
    for (char ch : spy::TextInCodePage(args[1])) play(InputKind::Char, static_cast<BYTE>(ch));
  } else {  // click
    if (args.size() < 3 || args.size() > 4) return std::nullopt;
    auto x = spy::ParseNumber(args[1], -32768, 32767);
    auto y = spy::ParseNumber(args[2], -32768, 32767);
    UINT button = 0;
    if (args.size() == 4) {
      if (args[3] == "right") button = 1;
      else if (args[3] != "left") return std::nullopt;
    }
    if (!x || !y) return std::nullopt;
    play(InputKind::MouseDown, button, static_cast<int>(*x), static_cast<int>(*y));
    play(InputKind::MouseUp, button, static_cast<int>(*x), static_cast<int>(*y));
  }
  return c;
}

std::optional<Command> Parse(const std::string& verb, const std::vector<std::string>& args) {
  if (verb == "list") return args.empty() ? std::optional<Command>(Command{}) : std::nullopt;
  if (verb == "post" || verb == "send") return ParseMessage(verb == "send", args);
  if (verb == "keys" || verb == "type" || verb == "click") return ParseInput(verb, args);
  return std::nullopt;
}

int Message(const Command& c) {
  if (c.hwnd == kBroadcast) {
    BroadcastRemote(c.verb == Command::Verb::Send, c.message, c.wParam, c.lParam);
    return 0;
  }
  if (c.verb == Command::Verb::Post) {
    if (PostRemote(c.hwnd, c.message, c.wParam, c.lParam)) return 0;
  } else {
    LRESULT result = 0;
    if (SendRemote(c.hwnd, c.message, c.wParam, c.lParam, &result)) {
      std::printf("%d\n", result);
      return 0;
    }
  }
  std::fprintf(stderr, "spy: window 0x%04X does not answer\n", c.hwnd);
  return 1;
}

bool Play(const InputBody& input) {
  if (PlayInputRemote(input)) return true;
  // A key or button released after its press closed the window (ENTER on
  // a dialog, a click on OK) has nothing left to reach: the press took
  // effect. Anything else refused means the window does not answer.
  const auto kind = static_cast<InputKind>(input.kind);
  const bool release = kind == InputKind::KeyUp || kind == InputKind::MouseUp;
  return release && !IsRemoteWindow(input.hwnd);
}

int Input(const Command& c) {
  bool ok = true;
  for (const InputBody& input : c.inputs) ok = ok && Play(input);
  if (ok) return 0;
  std::fprintf(stderr, "spy: window 0x%04X does not answer\n", c.hwnd);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string verb = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  const std::optional<Command> command = Parse(verb, args);
  if (!command) return Usage();
  if (!JoinSession("spy")) {
    std::fprintf(stderr, "spy: no session: %s\n", SessionError().c_str());
    return 1;
  }
  switch (command->verb) {
    case Command::Verb::List: return List();
    case Command::Verb::Post:
    case Command::Verb::Send: return Message(*command);
    case Command::Verb::Input: return Input(*command);
  }
  return Usage();
}
