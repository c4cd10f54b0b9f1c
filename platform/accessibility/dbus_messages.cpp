/*
 * Marshals method calls to the D-Bus wire format and parses replies from it, without a D-Bus
 * library. Encode builds a message front to back, always little-endian, and sets the length of the
 * header fields once they are written. On the reading side a caller can learn the whole length
 * from the first 16 bytes through MessageLength, collect that many, and pass them to Decode, whose
 * Message then goes to VariantBoolean. These three read through Reader, which checks bounds and
 * follows the sender's byte order.
 */
#include "platform/accessibility/dbus_messages.h"

namespace dbus_messages {

namespace {

// Header field codes and the one type each has.
enum : std::uint8_t {
  kPath = 1,
  kInterface = 2,
  kMember = 3,
  kErrorName = 4,
  kReplySerial = 5,
  kDestination = 6,
  kSender = 7,
  kSignature = 8,
  kUnixFds = 9
};

constexpr std::size_t kFixedHeader = 16;  // up to and with the fields array's length

// Alignment counts from the start of `out`, so the string must begin where the message or an
// 8-aligned body begins. At size 13 with alignment 8 it adds three zero bytes.
void Pad(std::string* out, std::size_t alignment) {
  while (out->size() % alignment) out->push_back('\0');
}

void PutU32(std::string* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void SetU32(std::string* out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) (*out)[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutString(std::string* out, std::string_view text) {
  Pad(out, 4);
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  out->append(text);
  out->push_back('\0');
}

void PutSignature(std::string* out, std::string_view signature) {
  out->push_back(static_cast<char>(signature.size()));
  out->append(signature);
  out->push_back('\0');
}

// A header field holding a string-like value ('s', 'o' or 'g').
void PutField(std::string* out, std::uint8_t code, char type, std::string_view value) {
  // Each field is a struct aligned to 8: the code, a one-letter variant signature, then the value.
  // A path "/a" gives 01, 01 'o' 00, the length 2 in four bytes, and "/a" with its nul: 11 bytes.
  Pad(out, 8);
  out->push_back(static_cast<char>(code));
  PutSignature(out, std::string_view(&type, 1));
  if (type == 'g')
    PutSignature(out, value);
  else
    PutString(out, value);
}

// Reads a message's bytes in its byte order; every read checks its bounds
// and a failed one leaves the reader failed.
class Reader {
 public:
  Reader(std::string_view data, bool bigEndian) : data_(data), big_(bigEndian) {}

  bool ok() const { return ok_; }
  std::size_t at() const { return at_; }

  void Seek(std::size_t to) {
    // A failed reader stays failed and rests at the end of the data, so at_ is never past the size
    // and the subtraction in Need cannot wrap.
    if (to > data_.size()) ok_ = false;
    at_ = ok_ ? to : data_.size();
  }
  void Align(std::size_t alignment) { Seek((at_ + alignment - 1) / alignment * alignment); }
  std::uint8_t U8() {
    if (!Need(1)) return 0;
    return static_cast<std::uint8_t>(data_[at_++]);
  }
  std::uint32_t U32() {
    Align(4);
    if (!Need(4)) return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint32_t byte = static_cast<std::uint8_t>(data_[at_ + static_cast<std::size_t>(i)]);
      value |= byte << (big_ ? 8 * (3 - i) : 8 * i);
    }
    at_ += 4;
    return value;
  }
  std::string String() { return Text(U32()); }
  std::string Signature() { return Text(U8()); }

 private:
  bool Need(std::size_t n) {
    if (ok_ && data_.size() - at_ >= n) return true;
    ok_ = false;
    return false;
  }
  // `length` bytes and the nul after them.
  std::string Text(std::uint32_t length) {
    // Widened before the 1 is added: with a 64-bit size_t a length of 0xFFFFFFFF asks for
    // 4294967296 bytes and fails, where 32-bit arithmetic would wrap to 0.
    if (!ok_ || !Need(static_cast<std::size_t>(length) + 1)) return {};
    std::string text(data_.substr(at_, length));
    if (data_[at_ + length] != '\0') ok_ = false;
    at_ += static_cast<std::size_t>(length) + 1;
    return text;
  }

  std::string_view data_;
  bool big_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

void AppendString(std::string* body, std::string_view text) { PutString(body, text); }

std::string Encode(const Call& call) {
  std::string out;
  out.push_back('l');
  out.push_back(static_cast<char>(kMethodCall));
  out.push_back(static_cast<char>(call.flags));
  out.push_back('\1');  // protocol version
  PutU32(&out, static_cast<std::uint32_t>(call.body.size()));
  PutU32(&out, call.serial);
  PutU32(&out, 0);  // the fields' length, set below
  PutField(&out, kPath, 'o', call.path);
  if (!call.interface.empty()) PutField(&out, kInterface, 's', call.interface);
  PutField(&out, kMember, 's', call.member);
  if (!call.destination.empty()) PutField(&out, kDestination, 's', call.destination);
  if (!call.signature.empty()) PutField(&out, kSignature, 'g', call.signature);
  // The length leaves out the padding before the body, so it is set before Pad. With 75 bytes
  // written, 59 goes to offset 12 and the body starts at 80.
  SetU32(&out, 12, static_cast<std::uint32_t>(out.size() - kFixedHeader));
  Pad(&out, 8);
  out += call.body;
  return out;
}

std::optional<std::size_t> MessageLength(std::string_view start) {
  if (start.size() < kFixedHeader) return std::nullopt;
  if (start[0] != 'l' && start[0] != 'B') return std::nullopt;
  if (start[3] != '\1') return std::nullopt;
  Reader r(start.substr(0, kFixedHeader), start[0] == 'B');
  r.Seek(4);
  const std::uint32_t bodyLength = r.U32();
  r.U32();  // serial
  const std::uint32_t fieldsLength = r.U32();
  // Both lengths are limited before they are added, so the sum cannot overflow. Fields of 59 bytes
  // and a body of 4 give a header of 82 / 8 * 8 = 80, and 84 in all.
  if (!r.ok() || bodyLength > kLargestMessage || fieldsLength > kLargestMessage) return std::nullopt;
  const std::size_t header = (kFixedHeader + fieldsLength + 7) / 8 * 8;
  return header + bodyLength;
}

std::optional<Message> Decode(std::string_view whole) {
  const std::optional<std::size_t> length = MessageLength(whole);
  if (!length || *length != whole.size()) return std::nullopt;
  Message m;
  m.bigEndian = whole[0] == 'B';
  m.type = static_cast<std::uint8_t>(whole[1]);
  Reader r(whole, m.bigEndian);
  r.U32();  // byte order, type, flags, version
  const std::uint32_t bodyLength = r.U32();
  m.serial = r.U32();
  const std::uint32_t fieldsLength = r.U32();
  const std::size_t fieldsEnd = kFixedHeader + fieldsLength;
  if (!r.ok() || m.serial == 0 || fieldsEnd > whole.size()) return std::nullopt;
  // Ends at the fields, so no field can read into the body, but starts at the message's first
  // byte, because alignment counts from there.
  Reader fields(whole.substr(0, fieldsEnd), m.bigEndian);
  fields.Seek(kFixedHeader);
  while (fields.ok() && fields.at() < fieldsEnd) {
    fields.Align(8);
    const std::uint8_t code = fields.U8();
    const std::string type = fields.Signature();
    if (!fields.ok() || type.size() != 1) return std::nullopt;
    switch (type[0]) {
      case 'u': {
        const std::uint32_t value = fields.U32();
        if (code == kReplySerial) m.replySerial = value;
        break;
      }
      case 's':
      case 'o': {
        std::string value = fields.String();
        if (code == kErrorName) m.errorName = std::move(value);
        break;
      }
      case 'g': {
        std::string value = fields.Signature();
        if (code == kSignature) m.signature = std::move(value);
        break;
      }
      default: return std::nullopt;  // no header field of another type is defined
    }
  }
  if (!fields.ok()) return std::nullopt;
  const std::size_t bodyStart = (fieldsEnd + 7) / 8 * 8;
  if (bodyStart + bodyLength != whole.size()) return std::nullopt;
  m.body = std::string(whole.substr(bodyStart));
  if ((m.type == kMethodReturn || m.type == kError) && !m.replySerial) return std::nullopt;
  return m;
}

std::optional<bool> VariantBoolean(const Message& reply) {
  if (reply.type != kMethodReturn || reply.signature != "v") return std::nullopt;
  // A body starts 8-aligned, so offsets from 0 align as in the message. The bytes are 01 'b' 00,
  // one of padding, and a four-byte 0 or 1: 8 in all, and anything left over is refused.
  Reader r(reply.body, reply.bigEndian);
  const std::string inner = r.Signature();
  if (!r.ok() || inner != "b") return std::nullopt;
  const std::uint32_t value = r.U32();
  if (!r.ok() || r.at() != reply.body.size() || value > 1) return std::nullopt;
  return value == 1;
}

}  // namespace dbus_messages
