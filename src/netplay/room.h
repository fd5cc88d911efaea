// Rooms of internet play on an MQTT broker: the room code players share, the topics of a
// room, and the payload form of a frame. Pure: no broker, no clock.
//
// A room is the host's own topic tree, named by the host's client identifier (a random
// 128-bit number nobody else knows), and the code maps to it through one retained message:
//
//   velmora/room/CODE                  retained, the host's identifier (empty: no room)
//   velmora/host/HOST/from/DEVICE      a device's frames to the host (only DEVICE writes it)
//   velmora/host/HOST/to/DEVICE        the host's frames to that device (only HOST writes it)
//
// A payload is exactly one frame of the local network (u32 length, version, type, body),
// capped the same; an empty payload says that its sender closed the channel.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "netplay/messages.h"

namespace netplay::room {

// 32 symbols, 5 bits each: digits and capitals without I, L, O and U, which read as 1, 1, 0
// and V. Eight of them are a code: 40 bits.
inline constexpr std::string_view kCodeAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
inline constexpr size_t kCodeLength = 8;

// A new code from the system's random source; empty when it cannot be read.
std::string newCode();
// The code as typed: case, spaces and dashes do not matter, O reads as 0 and I or L as 1.
// nullopt unless it is eight symbols of the alphabet.
std::optional<std::string> readCode(std::string_view typed);
// A client identifier: 32 hexadecimal digits from the system's random source.
std::string newClientId();
// True for what newClientId makes (a topic level that cannot widen a subscription).
bool validClientId(std::string_view id);

std::string codeTopic(const std::string& code);
std::string fromTopic(const std::string& host, const std::string& device);
std::string toTopic(const std::string& host, const std::string& device);
// The subscription that hears every device of a room.
std::string everyDeviceTopic(const std::string& host);
// The device a topic of the host's room names (a topic under everyDeviceTopic); empty when
// the topic is not one.
std::string deviceOf(const std::string& host, std::string_view topic);

// Decodes a payload: exactly one frame, its announced length checked against kMaxFrame and
// against the payload's own size before anything is decoded.
Decoded decodePayload(std::span<const std::uint8_t> payload);
// The largest payload a frame can be.
inline constexpr size_t kMaxPayload = 4 + kMaxFrame;

}  // namespace netplay::room
