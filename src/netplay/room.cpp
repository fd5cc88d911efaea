/*
 * Makes and reads the identifiers, topics and payloads of internet rooms. Random bytes become a
 * code to share or a client identifier; identifiers are joined into topics, and deviceOf() takes a
 * device back out of one. decodePayload() checks the frame's length before it hands the frame to
 * decode(). Nothing is kept between calls, and failure comes back as an empty string, nullopt or
 * an error text.
 */
#include "netplay/room.h"

#include <sys/random.h>

#include <array>

namespace netplay::room {

namespace {

bool randomBytes(std::uint8_t* out, size_t n) {
  while (n > 0) {
    // getrandom may give fewer bytes than asked, so the loop goes on from where it stopped.
    const ssize_t got = getrandom(out, n, 0);
    if (got <= 0) return false;
    out += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

const std::string kRoot = "velmora/";

}  // namespace

std::string newCode() {
  std::array<std::uint8_t, 5> bytes{};
  if (!randomBytes(bytes.data(), bytes.size())) return {};
  // Five bytes are 40 bits, eight groups of five, with the lowest group written last: bytes 0, 0,
  // 0, 0, 33 give "00000011".
  std::uint64_t bits = 0;
  for (std::uint8_t b : bytes) bits = (bits << 8) | b;
  std::string code(kCodeLength, '0');
  for (size_t i = 0; i < kCodeLength; ++i)
    code[kCodeLength - 1 - i] = kCodeAlphabet[(bits >> (5 * i)) & 31];
  return code;
}

std::optional<std::string> readCode(std::string_view typed) {
  std::string code;
  for (char c : typed) {
    if (c == ' ' || c == '-') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    // U is neither in the alphabet nor mapped above, so it refuses the whole code.
    if (kCodeAlphabet.find(c) == std::string_view::npos) return std::nullopt;
    code += c;
    if (code.size() > kCodeLength) return std::nullopt;
  }
  if (code.size() != kCodeLength) return std::nullopt;
  return code;
}

std::string newClientId() {
  std::array<std::uint8_t, 16> bytes{};
  if (!randomBytes(bytes.data(), bytes.size())) return {};
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (std::uint8_t b : bytes) {
    id += hex[b >> 4];
    id += hex[b & 15];
  }
  return id;
}

bool validClientId(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string codeTopic(const std::string& code) {
  return kRoot + "room/" + code;
}
std::string fromTopic(const std::string& host, const std::string& device) {
  return kRoot + "host/" + host + "/from/" + device;
}
std::string toTopic(const std::string& host, const std::string& device) {
  return kRoot + "host/" + host + "/to/" + device;
}
std::string everyDeviceTopic(const std::string& host) {
  return kRoot + "host/" + host + "/from/+";
}

std::string deviceOf(const std::string& host, std::string_view topic) {
  const std::string prefix = kRoot + "host/" + host + "/from/";
  if (topic.size() <= prefix.size() || topic.substr(0, prefix.size()) != prefix) return {};
  const std::string_view device = topic.substr(prefix.size());
  // The check also refuses a remainder with further topic levels, as a slash is no hexadecimal
  // digit.
  return validClientId(device) ? std::string(device) : std::string();
}

Decoded decodePayload(std::span<const std::uint8_t> payload) {
  Decoded d;
  // first<4>() below needs four bytes to be there. An empty payload ends here too, with an error.
  if (payload.size() < 4) {
    d.error = "a payload of " + std::to_string(payload.size()) + " bytes is shorter than a frame";
    return d;
  }
  const std::optional<std::uint32_t> n = frameLength(payload.first<4>());
  if (!n) {
    d.error =
        "a payload announced a length of zero or over " + std::to_string(kMaxFrame) + " bytes";
    return d;
  }
  // With n = 6 only a payload of exactly 10 bytes passes.
  if (payload.size() != 4 + *n) {
    d.error = "a payload of " + std::to_string(payload.size()) + " bytes carries a frame of " +
              std::to_string(4 + *n);
    return d;
  }
  return decode(payload.subspan(4));
}

}  // namespace netplay::room
