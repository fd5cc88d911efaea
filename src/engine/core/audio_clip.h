// A decoded sound (16-bit PCM, interleaved). WAV, OGG and MP3 decode through libsndfile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/decode_limits.h"

namespace eng {

class AudioClip {
 public:
  AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate)
      : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {}
  const std::vector<std::int16_t>& samples() const { return samples_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Length in seconds.
  float length() const {
    return channels_ > 0 && sampleRate_ > 0
               ? float(samples_.size()) / float(channels_) / float(sampleRate_)
               : 0.f;
  }
  std::string name;
  // Player's uploaded copy (an audio buffer).
  mutable std::shared_ptr<void> buffer;

  // What a sound's header declares, read without decoding it.
  struct Header {
    std::int64_t frames = 0;
    int channels = 0;
    int sampleRate = 0;
  };
  // Nothing when libsndfile does not recognise the data.
  static std::optional<Header> probe(const std::vector<std::uint8_t>& bytes);

  // Decodes a sound once its header is within `limits` (and, with a budget, its decoded
  // size is taken from it); a sound that turns out longer than its header said is refused
  // as soon as it passes the limits. nullptr when the data is not a sound, is too large, or
  // memory runs out; `refusal`, when given, then says why. Safe to call from any thread.
  static std::shared_ptr<AudioClip> decode(const std::vector<std::uint8_t>& bytes,
                                           const DecodeLimits& limits = {},
                                           std::string* refusal = nullptr);
  static std::shared_ptr<AudioClip> load(const std::filesystem::path& file,
                                         const DecodeLimits& limits = {},
                                         std::string* refusal = nullptr);

  // decode() in two steps, for a caller that checks on one thread and decodes on another.
  // admit: the header, once it is within `limits` and its declared decoded size is taken from
  // the budget; nothing otherwise. decodeAdmitted: the sound admitted with `header`; what it
  // took goes back to the budget when it is refused.
  static std::optional<Header> admit(const std::vector<std::uint8_t>& bytes,
                                     const DecodeLimits& limits, std::string* refusal);
  static std::shared_ptr<AudioClip> decodeAdmitted(const std::vector<std::uint8_t>& bytes,
                                                   const Header& header, const DecodeLimits& limits,
                                                   std::string* refusal);

  // For loadDecoded: no sound file this decodes takes more than four bytes per decoded sample.
  static constexpr const char* kKind = "sound";
  static std::int64_t maxFileBytes(const DecodeLimits& limits) {
    return limits.maxSoundBytes * 2 + (1 << 20);
  }

 private:
  std::vector<std::int16_t> samples_;
  int channels_;
  int sampleRate_;
};

using ClipPtr = std::shared_ptr<AudioClip>;

}  // namespace eng
