// A decoded sound (16-bit PCM, interleaved). WAV, OGG and MP3 decode through libsndfile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

  static std::shared_ptr<AudioClip> decode(const std::vector<std::uint8_t>& bytes);
  static std::shared_ptr<AudioClip> load(const std::filesystem::path& file);

 private:
  std::vector<std::int16_t> samples_;
  int channels_;
  int sampleRate_;
};

using ClipPtr = std::shared_ptr<AudioClip>;

}  // namespace eng
