#include "platform/session/incoming_answers.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/session/connection.h"
#include "platform/session/pointer_messages.h"
#include "platform/session/window_handles.h"

namespace session {

namespace {

// Requests being answered inside one another.
int g_answerDepth = 0;

// Counts one answer that runs window procedures for as long as it runs.
class Nesting {
 public:
  explicit Nesting(bool counted) : counted_(counted) { g_answerDepth += counted_; }
  ~Nesting() { g_answerDepth -= counted_; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  bool counted_;
};

// Send: a message to one window of this process, answered with what its
// procedure returned. A pointer cannot come across as a number.
std::string AnswerSend(const LocalWindows& windows, const Packet& packet) {
  auto m = BodyAs<MessageBody>(packet.body);
  if (!OwnWindow(m.hwnd) || LParamKindOf(m.message) != LParamKind::Number) return EncodeReply(false, 0);
  return EncodeReply(true, windows.deliverSent(m.hwnd, m.message, m.wParam, m.lParam));
}

// SendText: WM_SETTEXT with its text copied in, or WM_GETTEXT with the text
// copied back (which then comes without one).
std::string AnswerSendText(const LocalWindows& windows, const Packet& packet) {
  auto m = BodyAs<MessageBody>(packet.body);
  const LParamKind kind = LParamKindOf(m.message);
  const bool textIn = kind == LParamKind::TextIn;
  if (!OwnWindow(m.hwnd) || !windows.deliverSentText || (kind != LParamKind::TextOut && !textIn) ||
      (!textIn && packet.body.size() != sizeof(MessageBody)))
    return EncodeReply(false, 0);
  std::string text = textIn ? packet.body.substr(sizeof(MessageBody)) : std::string();
  // What a reply can carry back is all a buffer here may hold.
  WPARAM wParam = m.wParam;
  if (!textIn) wParam = static_cast<WPARAM>(std::min<std::size_t>(wParam, kMaxReplyText));
  const LRESULT result = windows.deliverSentText(m.hwnd, m.message, wParam, text);
  return EncodeReply(true, result, textIn ? std::string_view() : std::string_view(text));
}

// BroadcastSend: every top-level window of this process; the reply says
// only that they have handled it.
std::string AnswerBroadcastSend(const LocalWindows& windows, const Packet& packet) {
  auto m = BodyAs<MessageBody>(packet.body);
  if (LParamKindOf(m.message) == LParamKind::Number)
    windows.deliverSent(kBroadcastWindow, m.message, m.wParam, m.lParam);
  return EncodeReply(true, 0);
}

// The part of a window report from byte `from` that one reply carries:
// whole lines, unless a single line is longer than a reply.
std::string_view ReportPiece(std::string_view report, std::size_t from) {
  std::string_view rest = report.substr(from);
  if (rest.size() <= kMaxReplyText) return rest;
  const std::size_t lineEnd = rest.substr(0, kMaxReplyText).rfind('\n');
  return rest.substr(0, lineEnd == std::string_view::npos ? kMaxReplyText : lineEnd + 1);
}

// ListWindows and ListWindowsFrom (spy): the report's whole length and the
// piece from the offset asked for.
std::string AnswerWindowReport(const LocalWindows& windows, const Packet& packet) {
  if (!windows.describeWindows) return EncodeReply(false, 0);
  const std::string report = windows.describeWindows();
  const std::size_t from = packet.kind == PacketKind::ListWindows
                               ? 0
                               : std::min<std::size_t>(BodyAs<ListFromBody>(packet.body).offset, report.size());
  return EncodeReply(true, static_cast<LRESULT>(report.size()), ReportPiece(report, from));
}

// Input (spy): an event played into a window of this process.
std::string AnswerInput(const LocalWindows& windows, const Packet& packet) {
  auto input = BodyAs<InputBody>(packet.body);
  const bool ok = OwnWindow(input.hwnd) && windows.playInput && windows.playInput(input);
  return EncodeReply(ok, 0);
}

// The requests, with whether their answer runs window procedures (and so
// counts against kMaxNestedAnswers).
struct RequestRule {
  PacketKind kind;
  bool runsProcedures;
  std::string (*answer)(const LocalWindows&, const Packet&);
};

constexpr RequestRule kRequests[] = {
    {PacketKind::Send, true, AnswerSend},
    {PacketKind::SendText, true, AnswerSendText},
    {PacketKind::BroadcastSend, true, AnswerBroadcastSend},
    {PacketKind::ListWindows, false, AnswerWindowReport},
    {PacketKind::ListWindowsFrom, false, AnswerWindowReport},
    {PacketKind::Input, false, AnswerInput},
};

const RequestRule* RequestRuleOf(PacketKind kind) {
  for (const RequestRule& rule : kRequests)
    if (rule.kind == kind) return &rule;
  return nullptr;
}

void Answer(const LocalWindows& windows, int fd, const RequestRule& rule, const Packet& packet) {
  // A sender whose socket is full, or gone, goes without: it is not reading.
  if (rule.runsProcedures && g_answerDepth >= kMaxNestedAnswers) {
    Write(fd, PacketKind::Reply, packet.serial, EncodeReply(false, 0));
    return;
  }
  const Nesting nesting(rule.runsProcedures);
  Write(fd, PacketKind::Reply, packet.serial, rule.answer(windows, packet));
}

// Post and BroadcastPost. A pointer cannot be posted across: there is
// nothing to copy back.
void QueuePosted(const LocalWindows& windows, pid_t sender, const Packet& packet) {
  auto m = BodyAs<MessageBody>(packet.body);
  if (LParamKindOf(m.message) != LParamKind::Number) return;
  if (packet.kind == PacketKind::BroadcastPost)
    windows.queuePosted(kBroadcastWindow, m.message, m.wParam, m.lParam, sender);
  else if (OwnWindow(m.hwnd))
    windows.queuePosted(m.hwnd, m.message, m.wParam, m.lParam, sender);
}

}  // namespace

bool TakeIncomingPacket(const LocalWindows& windows, int fd, pid_t sender, const Packet& packet) {
  if (packet.kind == PacketKind::Post || packet.kind == PacketKind::BroadcastPost) {
    QueuePosted(windows, sender, packet);
    return false;
  }
  // Replies come only on connections this process opened.
  const RequestRule* rule = RequestRuleOf(packet.kind);
  if (!rule) return false;
  Answer(windows, fd, *rule, packet);
  return true;
}

}  // namespace session
