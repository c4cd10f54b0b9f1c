// The desktop switch's own D-Bus messages: the call's bytes, field by
// field, and replies of every shape read or refused. Replies are spelled
// out byte by byte here, apart from the encoder, in both byte orders.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility/dbus_messages.h"

namespace {

using dbus_messages::Decode;
using dbus_messages::Message;

// Bytes written out by hand, in one byte order.
struct Bytes {
  // Only U32 looks at this, and Str through its length. Single bytes, characters and signatures
  // come out the same in either order.
  bool big = false;
  std::string out;
  Bytes& U8(int v) {
    out.push_back(static_cast<char>(v));
    return *this;
  }
  // Aligns itself to 4 before writing, as D-Bus requires of a 32-bit value. 77 comes out as 4D 00
  // 00 00 in little-endian order and 00 00 00 4D in big-endian.
  Bytes& U32(std::uint32_t v) {
    Pad(4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (big ? 8 * (3 - i) : 8 * i)) & 0xFF));
    return *this;
  }
  // The length leaves out the closing nul: "Get" becomes the number 3, three letters and a nul,
  // eight bytes in all.
  Bytes& Str(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    out += s;
    out.push_back('\0');
    return *this;
  }
  // Unlike Str, the length is a single byte, so nothing is aligned first: "ss" becomes 2, 's',
  // 's', nul.
  Bytes& Sig(const std::string& s) {
    U8(static_cast<int>(s.size()));
    out += s;
    out.push_back('\0');
    return *this;
  }
  // Counts from the start of this buffer, not of the message. A body built apart keeps its
  // alignment only because it is appended at a multiple of 8.
  Bytes& Pad(std::size_t n) {
    while (out.size() % n) out.push_back('\0');
    return *this;
  }
};

// A reply: its type, the serial it answers, its body's signature and
// body, and an error name.
std::string Reply(bool big, int type, std::uint32_t replySerial, const std::string& signature, const std::string& body,
                  const std::string& errorName = "") {
  Bytes b{big, {}};
  // The fixed part of the header: order mark, type, flags, version, body length, the reply's own
  // serial (77) and a zero holding the place of the fields' length.
  b.U8(big ? 'B' : 'l').U8(type).U8(0).U8(1).U32(static_cast<std::uint32_t>(body.size())).U32(77).U32(0);
  const std::size_t fieldsStart = b.out.size();
  // Each header field starts on an 8-byte boundary with its code, followed by a variant: the
  // signature, then the value.
  b.Pad(8).U8(5).Sig("u").U32(replySerial);
  if (!errorName.empty()) b.Pad(8).U8(4).Sig("s").Str(errorName);
  if (!signature.empty()) b.Pad(8).U8(8).Sig("g").Sig(signature);
  b.Pad(8).U8(7).Sig("s").Str(":1.0");  // the sender, a field the reader passes over
  // Taken before the last padding, because the length D-Bus wants does not count the bytes that
  // align the body.
  const std::uint32_t fields = static_cast<std::uint32_t>(b.out.size() - fieldsStart);
  Bytes length{big, {}};
  length.U32(fields);
  // Offset 12 is where the placeholder stands: four single bytes, then two 32-bit numbers.
  b.out.replace(12, 4, length.out);
  b.Pad(8);
  return b.out + body;
}

// Gives eight bytes: 1, 'b', nul, one byte of padding, then the 32-bit value. The value is not
// limited to 0 and 1, so that a bad boolean can be made.
std::string VariantBool(bool big, std::uint32_t value) {
  Bytes b{big, {}};
  b.Sig("b").U32(value);
  return b.out;
}

TEST(DbusMessages, ACallCarriesEachFieldInPlace) {
  dbus_messages::Call call;
  call.serial = 2;
  call.flags = dbus_messages::kNoAutoStart;
  call.destination = "org.a11y.Bus";
  call.path = "/org/a11y/bus";
  call.interface = "org.freedesktop.DBus.Properties";
  call.member = "Get";
  call.signature = "ss";
  dbus_messages::AppendString(&call.body, "org.a11y.Status");
  dbus_messages::AppendString(&call.body, "IsEnabled");
  const std::string got = dbus_messages::Encode(call);

  Bytes body;
  body.Str("org.a11y.Status").Str("IsEnabled");
  Bytes want;
  want.U8('l').U8(1).U8(2).U8(1).U32(static_cast<std::uint32_t>(body.out.size())).U32(2).U32(0);
  want.Pad(8).U8(1).Sig("o").Str("/org/a11y/bus");
  want.Pad(8).U8(2).Sig("s").Str("org.freedesktop.DBus.Properties");
  want.Pad(8).U8(3).Sig("s").Str("Get");
  want.Pad(8).U8(6).Sig("s").Str("org.a11y.Bus");
  want.Pad(8).U8(8).Sig("g").Sig("ss");
  Bytes fields;
  // The 16 bytes taken off are the fixed header. As in Reply, this is measured before the padding
  // that follows the fields.
  fields.U32(static_cast<std::uint32_t>(want.out.size() - 16));
  want.out.replace(12, 4, fields.out);
  want.Pad(8);
  want.out += body.out;
  EXPECT_EQ(got, want.out);
  EXPECT_EQ(dbus_messages::MessageLength(got), got.size());
}

TEST(DbusMessages, RepliesAreReadInEitherByteOrderAndOddOnesRefused) {
  struct Case {
    std::string what;
    std::string bytes;
    bool decodes;
    std::optional<bool> value;  // VariantBoolean of what decoded
  };
  std::vector<Case> cases;
  for (bool big : {false, true}) {
    const std::string order = big ? "big-endian: " : "little-endian: ";
    const std::string whole = Reply(big, 2, 2, "v", VariantBool(big, 1));
    cases.push_back({order + "true", whole, true, true});
    // Answers serial 3 where the others answer 2: matching a reply to its call is not part of
    // decoding.
    cases.push_back({order + "false", Reply(big, 2, 3, "v", VariantBool(big, 0)), true, false});
    cases.push_back({order + "an error",
                     Reply(big, 3, 2, "s", Bytes{big, {}}.Str("no owner").out,
                           "org.freedesktop.DBus.Error.NameHasNoOwner"),
                     true, std::nullopt});
    cases.push_back({order + "a variant of a string", Reply(big, 2, 2, "v", Bytes{big, {}}.Sig("s").Str("yes").out),
                     true, std::nullopt});
    // D-Bus allows a boolean only the values 0 and 1, so the message decodes but holds no boolean.
    cases.push_back({order + "a boolean of 2", Reply(big, 2, 2, "v", VariantBool(big, 2)), true, std::nullopt});
    cases.push_back({order + "a bare boolean", Reply(big, 2, 2, "b", Bytes{big, {}}.U32(1).out), true, std::nullopt});
    // The header still announces a body of eight bytes, but only six follow.
    cases.push_back({order + "a message cut short", whole.substr(0, whole.size() - 2), false, std::nullopt});
  }
  std::string noReplySerial = Reply(false, 2, 2, "v", VariantBool(false, 1));
  // The fixed header ends at 16, already a multiple of 8, so the first field's code is this very
  // byte.
  noReplySerial[16] = 0x7F;  // the reply serial's field code made an unknown one
  cases.push_back({"a return without the serial it answers", noReplySerial, false, std::nullopt});
  std::string badOrder = Reply(false, 2, 2, "v", VariantBool(false, 1));
  badOrder[0] = 'x';
  cases.push_back({"an unknown byte order mark", badOrder, false, std::nullopt});
  std::string badVersion = Reply(false, 2, 2, "v", VariantBool(false, 1));
  badVersion[3] = 2;
  cases.push_back({"another protocol version", badVersion, false, std::nullopt});
  std::string hugeFields = Reply(false, 2, 2, "v", VariantBool(false, 1));
  // Offset 14 is the third byte of the little-endian length at 12 to 15, so this adds 0x7F0000, or
  // 8323072, to it.
  hugeFields[14] = 0x7F;  // the fields' length beyond any message taken
  cases.push_back({"header fields longer than allowed", hugeFields, false, std::nullopt});
  std::string unterminated = Reply(false, 2, 2, "v", VariantBool(false, 1));
  // The body is the last eight bytes, so six from the end is its index 2. The header is untouched,
  // which is why the message is still expected to decode.
  unterminated[unterminated.size() - 6] = 'x';  // the nul after the variant's signature
  cases.push_back({"a signature without its nul", unterminated, true, std::nullopt});

  for (const Case& c : cases) {
    const std::optional<Message> m = Decode(c.bytes);
    EXPECT_EQ(m.has_value(), c.decodes) << c.what;
    if (!m) continue;
    EXPECT_EQ(dbus_messages::VariantBoolean(*m), c.value) << c.what;
  }
}

TEST(DbusMessages, TheLengthIsKnownFromTheFirstSixteenBytes) {
  const std::string reply = Reply(false, 2, 2, "v", VariantBool(false, 1));
  EXPECT_EQ(dbus_messages::MessageLength(reply.substr(0, 16)), reply.size());
  // The fields' length fills bytes 12 to 15, so with one byte less the total cannot be worked out.
  EXPECT_FALSE(dbus_messages::MessageLength(reply.substr(0, 15))) << "fewer than 16 bytes";
  const std::optional<Message> m = Decode(reply);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->type, dbus_messages::kMethodReturn);
  EXPECT_EQ(m->serial, 77u);
  EXPECT_EQ(m->replySerial, 2u);
  EXPECT_EQ(m->signature, "v");
  // Eight bytes keep the alignment intact, so only the surplus itself can be the ground for
  // refusal.
  EXPECT_FALSE(Decode(reply + std::string(8, '\0'))) << "bytes after the message";
}

}  // namespace
