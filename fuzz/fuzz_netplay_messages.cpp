// Network messages as a device receives them: a stream of frames, each length read and capped
// before its body, each body decoded. A decoded message must write back to the bytes it was
// read from and read again to the same message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "netplay/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const std::uint8_t> in(data, size);
  while (in.size() >= 4) {
    const std::optional<std::uint32_t> n =
        netplay::frameLength(std::span<const std::uint8_t, 4>(in.data(), 4));
    if (!n) break;  // the connection would be closed here
    in = in.subspan(4);
    const size_t take = std::min<size_t>(*n, in.size());
    const std::span<const std::uint8_t> body = in.subspan(0, take);
    in = in.subspan(take);
    const netplay::Decoded d = netplay::decode(body);
    if (!d.message) {
      if (d.error.empty()) std::abort();  // a refusal always says why
      break;
    }
    const std::vector<std::uint8_t> again = netplay::encode(*d.message);
    if (again.size() != body.size() + 4 || !std::equal(body.begin(), body.end(), again.begin() + 4))
      std::abort();
    const netplay::Decoded twice = netplay::decode(std::span(again).subspan(4));
    if (!twice.message || twice.message->index() != d.message->index()) std::abort();
  }
  return 0;
}
