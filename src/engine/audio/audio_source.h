// An audio source: plays a clip, overlapping one-shots, with a pitch that applies to what is
// still sounding. Without a sound device everything is silent and nothing fails.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/audio_clip.h"
#include "engine/core/object.h"

namespace eng {

class AudioSource : public Component {
 public:
  ClipPtr clip;
  float volume = 1;
  bool loop = false;

  void play();  // plays `clip`, replacing what play() started
  void playOneShot(const ClipPtr& c, float volumeScale = 1);  // overlaps everything else
  void stop();                                                // stops everything of this source
  bool isPlaying() const;
  float pitch() const { return pitch_; }
  void setPitch(float p);

  // The clips started on this source, oldest first: the newest kHistoryKept at least, never
  // more than twice that (tests and tools read it; a long run does not grow with it).
  static constexpr std::size_t kHistoryKept = 32;
  const std::vector<ClipPtr>& history() const { return history_; }
  // Voices of this source sounding now, and the pitch the device applies to them.
  int playingVoices() const;
  float soundingPitch() const;

  void onDestroy() override;
  ~AudioSource() override;

 private:
  float pitch_ = 1;
  std::vector<ClipPtr> history_;
  std::vector<std::uint64_t> voices_;  // device voices started by this source
  std::uint64_t mainVoice_ = 0;        // the voice play() started
};

}  // namespace eng
