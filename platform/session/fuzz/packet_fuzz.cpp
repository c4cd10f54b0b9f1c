// DecodePacket on any bytes (exactly one read): a packet it accepts encodes
// back to the same bytes and has a body of its kind's size; the window
// report that a reply may carry decodes without harm.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/session/packet.h"
#include "platform/session/window_report.h"

using namespace session;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto packet = DecodePacket(bytes);
  if (packet) {
    if (EncodePacket(packet->kind, packet->serial, packet->body) != bytes) std::abort();
    switch (packet->kind) {
      case PacketKind::Post:
      case PacketKind::Send:
      case PacketKind::BroadcastPost:
      case PacketKind::BroadcastSend:
        if (packet->body.size() != sizeof(MessageBody)) std::abort();
        break;
      case PacketKind::SendText:
        if (packet->body.size() < sizeof(MessageBody)) std::abort();
        break;
      case PacketKind::Input:
        if (packet->body.size() != sizeof(InputBody)) std::abort();
        break;
      case PacketKind::Reply:
        if (packet->body.size() < sizeof(ReplyBody)) std::abort();
        DecodeWindowReport(packet->body.substr(sizeof(ReplyBody)));
        break;
      case PacketKind::ListWindows:
        if (!packet->body.empty()) std::abort();
        break;
      case PacketKind::ListWindowsFrom:
        if (packet->body.size() != sizeof(ListFromBody)) std::abort();
        break;
    }
  }
  // The report's own decoder on the raw bytes as well.
  for (const WindowRecord& w : DecodeWindowReport(std::string(bytes))) (void)EscapeField(w.title);
  return 0;
}
