#include "platform/session/packet.h"

namespace session {

namespace {

// The body each kind carries: exactly `minimum` bytes, or (not exact) at
// least that many.
struct KindRule {
  PacketKind kind;
  std::size_t minimum;
  bool exact;
};

// A kind without a row here is refused by DecodePacket, so a new PacketKind needs one.
constexpr KindRule kRules[] = {
    {PacketKind::Post, sizeof(MessageBody), true},
    {PacketKind::Send, sizeof(MessageBody), true},
    {PacketKind::Reply, sizeof(ReplyBody), false},
    {PacketKind::BroadcastPost, sizeof(MessageBody), true},
    {PacketKind::BroadcastSend, sizeof(MessageBody), true},
    {PacketKind::ListWindows, 0, true},
    {PacketKind::Input, sizeof(InputBody), true},
    {PacketKind::SendText, sizeof(MessageBody), false},
    {PacketKind::ListWindowsFrom, sizeof(ListFromBody), true},
};

}  // namespace

// The header goes out as it lies in memory, so both ends must share its layout and byte order.
std::string EncodePacket(PacketKind kind, std::uint32_t serial, std::string_view body) {
  PacketHeader header{kPacketMagic, kPacketVersion, static_cast<std::uint16_t>(kind),
                      static_cast<std::uint32_t>(body.size()), serial};
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(body);
  return bytes;
}

std::string EncodeReply(bool ok, LRESULT result, std::string_view text) {
  ReplyBody body{static_cast<std::uint16_t>(ok ? 1 : 0), 0, result};
  std::string bytes(BodyBytes(body));
  bytes.append(text.substr(0, kMaxReplyText));
  return bytes;
}

std::optional<Packet> DecodePacket(std::string_view bytes) {
  if (bytes.size() < sizeof(PacketHeader) || bytes.size() > kMaxPacket) return std::nullopt;
  PacketHeader header{};
  std::memcpy(&header, bytes.data(), sizeof header);
  if (header.magic != kPacketMagic || header.version != kPacketVersion) return std::nullopt;
  // The size check above keeps this subtraction from wrapping.
  if (header.length != bytes.size() - sizeof header) return std::nullopt;
  for (const KindRule& rule : kRules) {
    if (static_cast<std::uint16_t>(rule.kind) != header.kind) continue;
    // A Reply with 20 bytes of text has length 28, above its minimum of 8, and passes; a Post must
    // have exactly 12.
    if (rule.exact ? header.length != rule.minimum : header.length < rule.minimum)
      return std::nullopt;
    return Packet{rule.kind, header.serial, std::string(bytes.substr(sizeof header))};
  }
  return std::nullopt;
}

}  // namespace session
