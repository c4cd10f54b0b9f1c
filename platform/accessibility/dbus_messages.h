// The few D-Bus messages the desktop's accessibility switch needs, as
// bytes: a method call made, and a reply read (its type, the call it
// answers, its signature and body, a boolean in a variant). The question
// is asked over a plain socket (accessibility_bus.cpp) so that a program
// nobody reads touches no D-Bus library for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dbus_messages {

enum : std::uint8_t { kMethodCall = 1, kMethodReturn = 2, kError = 3, kSignal = 4 };
enum : std::uint8_t { kNoReplyExpected = 0x1, kNoAutoStart = 0x2 };

struct Call {
  std::uint32_t serial = 1;
  std::uint8_t flags = 0;
  std::string destination;  // empty: none
  std::string path;
  std::string interface;  // empty: none
  std::string member;
  std::string signature;  // of the body; empty: no body
  std::string body;       // marshalled already (AppendString), little-endian
};

// The call as a little-endian message.
std::string Encode(const Call& call);
// Appends a string argument to a body whose first byte is 8-aligned in
// its message (as every body is).
void AppendString(std::string* body, std::string_view text);

// Bodies larger than this are refused: the replies asked for are a few
// dozen bytes.
constexpr std::size_t kLargestMessage = 64 * 1024;

// The length of the whole message whose first 16 bytes are `start`, or
// nothing when they are not the start of a message this reader takes
// (bad byte order mark or version, too long).
std::optional<std::size_t> MessageLength(std::string_view start);

struct Message {
  std::uint8_t type = 0;
  std::uint32_t serial = 0;
  std::optional<std::uint32_t> replySerial;
  std::string errorName;
  std::string signature;
  bool bigEndian = false;
  std::string body;
};

// Reads one whole message; nothing when it is not a well-formed one.
std::optional<Message> Decode(std::string_view whole);

// The boolean of a reply whose body is one variant holding a boolean (the
// answer of org.freedesktop.DBus.Properties.Get); nothing otherwise.
std::optional<bool> VariantBoolean(const Message& reply);

}  // namespace dbus_messages
