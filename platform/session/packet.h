// The packets exchanged between processes of a session over their Unix
// sockets (SOCK_SEQPACKET: one packet per read). Every packet starts with a
// fixed header; a packet whose header, length or body does not check out is
// dropped whole.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/kernel/types.h"

namespace session {

constexpr std::uint32_t kPacketMagic = 0x4B505350;  // "PSPK"
constexpr std::uint16_t kPacketVersion = 1;
constexpr std::size_t kMaxPacket = 60 * 1024;

enum class PacketKind : std::uint16_t {
  Post = 1,           // MessageBody; no answer
  Send = 2,           // MessageBody; answered by Reply with the same serial
  Reply = 3,          // ReplyBody
  BroadcastPost = 4,  // MessageBody (hwnd ignored); to every top-level window
  BroadcastSend = 5,  // MessageBody (hwnd ignored); answered by Reply
  ListWindows = 6,    // no body; answered by Reply + text body (see window_report.h)
  Input = 7,          // InputBody; answered by Reply
  SendText = 8,       // MessageBody + text (WM_SETTEXT) or none (WM_GETTEXT);
                      // answered by Reply + text (WM_GETTEXT)
  ListWindowsFrom = 9,  // ListFromBody; answered as ListWindows, from that byte on
};

struct PacketHeader {
  std::uint32_t magic;
  std::uint16_t version;
  std::uint16_t kind;
  std::uint32_t length;  // bytes of body after the header
  std::uint32_t serial;  // pairs a Reply with its request
};

// The window of a MessageBody that names every top-level window of the
// receiving process (HWND_BROADCAST).
constexpr HWND kBroadcastWindow = 0xFFFF;

struct MessageBody {
  std::uint16_t hwnd;
  std::uint16_t message;
  std::uint16_t wParam;
  std::uint16_t reserved;
  std::int32_t lParam;
};

struct ReplyBody {
  std::uint16_t ok;  // 0: the window named nothing or the request failed
  std::uint16_t reserved;
  std::int32_t result;
  // followed by text for ListWindows
};

// Where a window report too long for one reply goes on: ListWindows
// answers with the report's first whole lines that fit and its length in
// `result`; ListWindowsFrom asks for the lines from `offset` on.
struct ListFromBody {
  std::uint32_t offset;
};

// What spy plays into a window of another process.
enum class InputKind : std::uint16_t { KeyDown = 1, KeyUp = 2, Char = 3, MouseDown = 4, MouseUp = 5 };

struct InputBody {
  std::uint16_t hwnd;
  std::uint16_t kind;    // InputKind
  std::uint16_t code;    // virtual key, 1252 character, or mouse button (0 left, 1 right, 2 middle)
  std::uint16_t reserved;
  std::int32_t x;        // mouse position in the window's client area
  std::int32_t y;
};

struct Packet {
  PacketKind kind = PacketKind::Reply;
  std::uint32_t serial = 0;
  std::string body;
};

// The body of a Reply: ok, result and the text a request gets back (a
// window report's lines, WM_GETTEXT's text), cut to what one packet holds.
constexpr std::size_t kMaxReplyText = kMaxPacket - sizeof(PacketHeader) - sizeof(ReplyBody);
std::string EncodeReply(bool ok, LRESULT result, std::string_view text = {});

// The bytes of a packet.
std::string EncodePacket(PacketKind kind, std::uint32_t serial, std::string_view body);

// The packet in `bytes` (exactly one read), or nothing when it is malformed:
// short, wrong magic or version, unknown kind, length not matching, or a body
// of the wrong size for its kind.
std::optional<Packet> DecodePacket(std::string_view bytes);

template <typename Body>
std::string_view BodyBytes(const Body& body) {
  return std::string_view(reinterpret_cast<const char*>(&body), sizeof body);
}

template <typename Body>
Body BodyAs(const std::string& bytes) {
  Body body{};
  std::memcpy(&body, bytes.data(), std::min(bytes.size(), sizeof body));
  return body;
}

inline ReplyBody ReplyOf(const Packet& reply) { return BodyAs<ReplyBody>(reply.body); }

}  // namespace session
