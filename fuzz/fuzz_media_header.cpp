// Pictures and sounds from bytes: the header is read, checked against small limits and a
// budget, and only then decoded. A decode never passes its limits, and a refused one gives
// back everything it took from the budget.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/audio_clip.h"
#include "engine/core/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  if (auto header = eng::Texture::probe(data, size))
    if (header->width <= 0 || header->height <= 0) __builtin_trap();
  (void)eng::AudioClip::probe(bytes);

  constexpr std::int64_t kBudget = 8 << 20;
  eng::DecodeBudget budget(kBudget);
  eng::DecodeLimits limits;
  limits.maxPictureSide = 1024;
  limits.maxPicturePixels = 512 * 512;
  limits.maxSoundSeconds = 4;
  limits.maxSoundBytes = 2 << 20;
  limits.budget = &budget;
  std::string why;

  const eng::TexturePtr picture = eng::Texture::decode(bytes, limits, &why);
  if (picture) {
    if (picture->width() > limits.maxPictureSide || picture->height() > limits.maxPictureSide ||
        std::int64_t(picture->width()) * picture->height() > limits.maxPicturePixels)
      __builtin_trap();
  } else if (budget.left() != kBudget || why.empty()) {
    __builtin_trap();
  }
  const std::int64_t left = budget.left();
  const eng::ClipPtr sound = eng::AudioClip::decode(bytes, limits, &why);
  if (sound) {
    if (std::int64_t(sound->samples().size()) * 2 > limits.maxSoundBytes) __builtin_trap();
  } else if (budget.left() != left) {
    __builtin_trap();
  }
  return 0;
}
