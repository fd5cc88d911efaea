#include "engine/audio/audio_source.h"

namespace eng {

// Silent placeholder until the device player lands: records what would sound.
void AudioSource::play() {
  if (clip) history_.push_back(clip);
}
void AudioSource::playOneShot(const ClipPtr& c, float) {
  if (c) history_.push_back(c);
}
void AudioSource::stop() {}
bool AudioSource::isPlaying() const { return false; }
void AudioSource::setPitch(float p) { pitch_ = p; }
void AudioSource::onDestroy() { stop(); }
AudioSource::~AudioSource() = default;

}  // namespace eng
