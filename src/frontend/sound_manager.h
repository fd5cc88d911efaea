// The one sound-effect player of the application: a numbered set of clips played on one
// audio source, silenced by the sound option. Kept across scenes; the store points at the
// most recently started instance.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/audio_clip.h"
#include "engine/core/object.h"

class SoundManager : public eng::Component {
 public:
  // Effect clips by number (sound_01 is clip 1); any may be empty.
  eng::ClipPtr sound_01;
  eng::ClipPtr sound_02;
  eng::ClipPtr sound_03;
  eng::ClipPtr sound_04;
  eng::ClipPtr sound_05;
  eng::ClipPtr sound_06;
  eng::ClipPtr sound_07;
  eng::ClipPtr sound_08;
  eng::ClipPtr sound_09;
  eng::ClipPtr sound_10;
  eng::ClipPtr sound_11;
  eng::ClipPtr sound_12;
  eng::ClipPtr sound_13;
  eng::ClipPtr sound_14;
  eng::ClipPtr sound_15;
  eng::ClipPtr sound_16;
  eng::ClipPtr sound_17;
  eng::ClipPtr sound_18;
  eng::ClipPtr sound_19;
  eng::ClipPtr sound_20;
  eng::ClipPtr sound_21;
  eng::ClipPtr sound_22;
  eng::ClipPtr sound_23;
  eng::ClipPtr sound_24;
  eng::ClipPtr sound_25;
  eng::ClipPtr sound_26;
  eng::ClipPtr sound_27;
  eng::ClipPtr sound_28;
  eng::ClipPtr sound_29;
  eng::ClipPtr sound_30;
  eng::ClipPtr sound_31;
  eng::ClipPtr sound_32;
  eng::ClipPtr sound_33;
  eng::ClipPtr sound_34;
  eng::ClipPtr sound_35;
  eng::ClipPtr sound_36;
  eng::ClipPtr sound_37;
  eng::ClipPtr sound_38;
  eng::ClipPtr sound_39;
  eng::ClipPtr sound_40;
  std::array<eng::ClipPtr, 41> arrAudio{};  // entry n is clip n; entry 0 stays empty
  eng::AudioSource* mySource = nullptr;
  int soundforDelay = 0;

  void start() override;

  void setClick();
  void setSound(int i);
  void setSoundPitch(int i, float pitch);
  void setSoundStop(int i);
  void setSoundDelay(int i, float delay);
  void delaySound();
  void stopSound();
  bool isSound() const { return false; }

  // Pitch of the die sound for a die speed: speed - 0.5 within 0.9 .. 1.8.
  static float kubicPitch(float speedKubic);

  void onDestroy() override;

  // The clip numbers asked for through the operations above, in order, whether or not the
  // sound option let it play; and the numbers that did start a clip. Each keeps the newest
  // kRecordKept at least and never more than twice that, so long runs do not grow with them.
  static constexpr std::size_t kRecordKept = 256;
  const std::vector<int>& requested() const { return requested_; }
  const std::vector<int>& played() const { return played_; }
  void clearRecord() {
    requested_.clear();
    played_.clear();
  }

 private:
  void prepare();
  void play(int i);
  std::vector<int> requested_;
  std::vector<int> played_;
  bool prepared_ = false;
};

// The shipped effect clips by number (1 to 14), loaded from the packaged sounds.
void loadSoundClips(SoundManager& manager);

// The sound component the store points at; when none exists yet, makes the object
// "SoundManager" (audio source, shipped clips), keeps it across scenes and registers it.
SoundManager& ensureSoundManager();
