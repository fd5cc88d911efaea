// An MQTT payload as a room hears it from a device or its host: exactly one frame, its length
// checked against the cap and the payload's size before the body is decoded; and the topic it
// came on, read for the device it names. A decoded message writes back to the very payload.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "netplay/room.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const std::uint8_t> in(data, size);
  const netplay::Decoded d = netplay::room::decodePayload(in);
  if (!d.message && !d.otherVersion && d.error.empty()) std::abort();  // a refusal says why
  if (d.message) {
    const std::vector<std::uint8_t> again = netplay::encode(*d.message);
    if (again.size() != size || !std::equal(again.begin(), again.end(), in.begin())) std::abort();
  }
  // The same bytes as a topic: a device is named only by an identifier of the room's form.
  static const std::string host(32, 'a');
  const std::string topic(reinterpret_cast<const char*>(data), size);
  const std::string device = netplay::room::deviceOf(host, topic);
  if (!device.empty() && !netplay::room::validClientId(device)) std::abort();
  const std::optional<std::string> code = netplay::room::readCode(topic);
  if (code && (code->size() != netplay::room::kCodeLength || !netplay::room::readCode(*code)))
    std::abort();
  return 0;
}
