// The sound device behind every AudioSource (OpenAL Soft). Opening it may fail (no sound
// card, headless run): everything then stays silent and nothing fails.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/audio_clip.h"

namespace eng {

class AudioDevice {
 public:
  static AudioDevice& get();
  // Opens the default device on first use unless disabled. True when sound can play.
  bool ready();
  // Keeps the device closed for the whole run (headless tools).
  void disable() { disabled_ = true; }
  // Opens an in-memory device instead of the speakers; render() mixes into samples (tests).
  bool openLoopback(int sampleRate = 44100);
  std::vector<std::int16_t> render(int frames);  // stereo, interleaved

  // Voices: device sources handed out to AudioSource. A handle names one start of a voice,
  // so a source never touches a voice that has since been given to another sound. 0 = none.
  using Voice = std::uint64_t;
  Voice startVoice(const AudioClip& clip, float gain, float pitch, bool loop);
  void stopVoice(Voice voice);
  bool voicePlaying(Voice voice);
  void setVoicePitch(Voice voice, float pitch);
  float voicePitch(Voice voice);

 private:
  AudioDevice() = default;
  bool open(bool loopback, int sampleRate);
  void close();
  unsigned acquire();
  unsigned source(Voice v) const;  // 0 when the handle is stale
  void* device_ = nullptr;
  void* context_ = nullptr;
  bool tried_ = false, disabled_ = false, loopback_ = false;
  std::vector<unsigned> voices_;
  std::vector<std::uint32_t> generation_;  // per voice, bumped at every start
};

}  // namespace eng
