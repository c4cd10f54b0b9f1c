/*
 * Checks that packets come back from encoding and decoding unchanged and that malformed bytes
 * decode to an empty optional, all in memory with no socket. Post() supplies one valid packet: the
 * first test reads its fields back, the second damages copies of it. The last test sends replies
 * through EncodeReply and EncodePacket, then back through DecodePacket and ReplyOf.
 */
#include "platform/session/packet.h"

#include <gtest/gtest.h>

namespace {

using namespace session;

std::string Post() {
  // The lParam is negative so that a sign lost on the way shows up.
  MessageBody body{0x0020, 0x1000, 7, 0, -5};
  return EncodePacket(PacketKind::Post, 9, BodyBytes(body));
}

TEST(PacketTest, AnEncodedPacketDecodesToItself) {
  auto packet = DecodePacket(Post());
  ASSERT_TRUE(packet.has_value());
  EXPECT_EQ(packet->kind, PacketKind::Post);
  EXPECT_EQ(packet->serial, 9u);
  auto body = BodyAs<MessageBody>(packet->body);
  EXPECT_EQ(body.hwnd, 0x0020);
  EXPECT_EQ(body.message, 0x1000);
  EXPECT_EQ(body.wParam, 7);
  EXPECT_EQ(body.lParam, -5);

  ReplyBody reply{1, 0, 42};
  // A reply's text follows the fixed ReplyBody directly, so it starts at sizeof(ReplyBody) and
  // runs to the end of the body.
  std::string withText(BodyBytes(reply));
  withText += "report";
  auto decoded = DecodePacket(EncodePacket(PacketKind::Reply, 3, withText));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->body.substr(sizeof(ReplyBody)), "report");
}

TEST(PacketTest, MalformedPacketsDecodeToNothing) {
  const std::string good = Post();
  // Changes one byte in a fresh copy, so a patched case differs from a decodable packet in that
  // byte alone.
  auto patched = [&](std::size_t offset, char value) {
    std::string bytes = good;
    bytes[offset] = value;
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // In the last case the body alone is kMaxPacket bytes, so its header takes the packet over the
  // limit.
  const Case cases[] = {
      {"empty", ""},
      {"short header", good.substr(0, sizeof(PacketHeader) - 1)},
      {"truncated body", good.substr(0, good.size() - 1)},
      {"trailing byte", good + "x"},
      {"wrong magic", patched(1, 'x')},
      {"wrong version", patched(4, 2)},
      {"kind zero", patched(6, 0)},
      {"unknown kind", patched(6, 99)},
      {"length says more", patched(8, 13)},
      {"post with a reply-sized body", EncodePacket(PacketKind::Post, 0, std::string(8, '\0'))},
      {"list with a body", EncodePacket(PacketKind::ListWindows, 0, "x")},
      {"reply too short", EncodePacket(PacketKind::Reply, 0, std::string(7, '\0'))},
      {"over the size limit", EncodePacket(PacketKind::Reply, 0, std::string(kMaxPacket, '\0'))},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodePacket(c.bytes).has_value()) << c.what;
}

}  // namespace

TEST(PacketTest, AReplyCarriesItsTextUpToWhatOnePacketHolds) {
  struct Case {
    const char* what;
    bool ok;
    LRESULT result;
    std::string text;
    std::string carried;
  };
  const std::string longest(kMaxReplyText, 'a');
  // Text beyond kMaxReplyText is cut, not refused: longest plus "b" arrives as longest, with ok
  // and result intact.
  const Case cases[] = {
      {"refused, no text", false, 0, "", ""},
      {"a result, no text", true, -7, "", ""},
      {"a short text", true, 12, "report lines", "report lines"},
      {"exactly what fits", true, 1, longest, longest},
      {"one byte too many", true, 1, longest + "b", longest},
  };
  for (const Case& c : cases) {
    auto decoded = DecodePacket(EncodePacket(PacketKind::Reply, 5, EncodeReply(c.ok, c.result, c.text)));
    // This must stop the test, since the lines below dereference decoded.
    ASSERT_TRUE(decoded.has_value()) << c.what;
    const ReplyBody body = ReplyOf(*decoded);
    EXPECT_EQ(body.ok, c.ok ? 1 : 0) << c.what;
    EXPECT_EQ(body.result, c.result) << c.what;
    EXPECT_EQ(decoded->body.substr(sizeof(ReplyBody)), c.carried) << c.what;
  }
}
