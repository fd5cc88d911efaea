/*
 * Turns play requests into device voices and holds their handles, so that stopping, pitch changes
 * and queries reach the sounds of this source that still play. Handles of finished voices go when
 * the next sound starts, the pitch changes or everything is stopped; the const queries leave them
 * in place and ask the device about them. A clip is noted in the history even when the device
 * starts no voice for it.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/core/recent.h"

namespace eng {

// Forgets voices that have finished.
static void prune(std::vector<std::uint64_t>& voices) {
  auto& d = AudioDevice::get();
  voices.erase(std::remove_if(voices.begin(), voices.end(),
                              [&](std::uint64_t v) { return !d.voicePlaying(v); }),
               voices.end());
}

void AudioSource::play() {
  if (!clip) return;
  appendRecent(history_, clip, kHistoryKept);
  auto& d = AudioDevice::get();
  if (mainVoice_) d.stopVoice(mainVoice_);
  prune(voices_);
  mainVoice_ = d.startVoice(*clip, volume, pitch_, loop);
  // The main voice is in the list as well, so stop() and setPitch() need no case of their own for
  // it.
  if (mainVoice_) voices_.push_back(mainVoice_);
}

void AudioSource::playOneShot(const ClipPtr& c, float volumeScale) {
  if (!c) return;
  appendRecent(history_, c, kHistoryKept);
  prune(voices_);
  // The two volumes multiply: 0.5 with a scale of 0.4 gives a gain of 0.2.
  if (std::uint64_t v = AudioDevice::get().startVoice(*c, volume * volumeScale, pitch_, false))
    voices_.push_back(v);
}

void AudioSource::stop() {
  prune(voices_);
  for (std::uint64_t v : voices_) AudioDevice::get().stopVoice(v);
  voices_.clear();
  mainVoice_ = 0;
}

bool AudioSource::isPlaying() const {
  for (std::uint64_t v : voices_)
    if (AudioDevice::get().voicePlaying(v)) return true;
  return false;
}

int AudioSource::playingVoices() const {
  int n = 0;
  for (std::uint64_t v : voices_)
    if (AudioDevice::get().voicePlaying(v)) ++n;
  return n;
}

void AudioSource::setPitch(float p) {
  pitch_ = p;
  prune(voices_);
  for (std::uint64_t v : voices_) AudioDevice::get().setVoicePitch(v, p);
}

float AudioSource::soundingPitch() const {
  for (std::uint64_t v : voices_)
    if (AudioDevice::get().voicePlaying(v)) return AudioDevice::get().voicePitch(v);
  return 0;
}

void AudioSource::onDestroy() {
  stop();
}
AudioSource::~AudioSource() = default;

}  // namespace eng
