/*
 * Plays effect clips by number through one shared audio source. A request is first recorded, then
 * dropped if the sound option is off, and otherwise sets the source up and ends in play, which
 * makes the last checks. Playing reads arrAudio, a copy of the clip fields made by prepare, so the
 * fields must be filled before that runs. ensureSoundManager keeps to this order when it builds
 * the component itself.
 */
#include "frontend/sound_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/recent.h"
#include "state/balance.h"
#include "state/build_cache.h"

namespace {

// Effect clips are decoded once per resource folder and shared by every sound component.
eng::ClipPtr shippedClip(int number) {
  // The number is padded to two digits: clip 7 is "sounds/snd_07".
  char name[32];
  std::snprintf(name, sizeof name, "sounds/snd_%02d", number);
  return *state::BuildCache::get<eng::ClipPtr>(name, eng::resources().root().string(),
                                               [&name] { return eng::resources().clip(name); });
}

}  // namespace

void SoundManager::start() {
  eng::keepAcrossScenes(gameObject());
  prepare();
  Balance::mySound = this;
}

void SoundManager::onDestroy() {
  // Another instance may have registered since; its pointer must survive the end of this one.
  if (Balance::mySound == this) Balance::mySound = nullptr;
}

void SoundManager::prepare() {
  eng::ClipPtr* fields[40] = {
      &sound_01, &sound_02, &sound_03, &sound_04, &sound_05, &sound_06, &sound_07, &sound_08,
      &sound_09, &sound_10, &sound_11, &sound_12, &sound_13, &sound_14, &sound_15, &sound_16,
      &sound_17, &sound_18, &sound_19, &sound_20, &sound_21, &sound_22, &sound_23, &sound_24,
      &sound_25, &sound_26, &sound_27, &sound_28, &sound_29, &sound_30, &sound_31, &sound_32,
      &sound_33, &sound_34, &sound_35, &sound_36, &sound_37, &sound_38, &sound_39, &sound_40};
  arrAudio[0] = nullptr;
  // The list starts at sound_01, so clip n is at n - 1. The clips are copied: a field changed
  // later is not heard until prepare runs again.
  for (int n = 1; n <= 40; ++n) arrAudio[size_t(n)] = *fields[n - 1];
  mySource = gameObject().getComponent<eng::AudioSource>();
  prepared_ = true;
}

void SoundManager::play(int i) {
  // Requests may arrive before the component has started (same frame as its creation).
  if (!prepared_) prepare();
  // A number outside 1..40, an empty clip or a missing source is passed over silently and does not
  // enter played_.
  if (i < 1 || i > 40 || !arrAudio[size_t(i)] || !mySource) return;
  mySource->playOneShot(arrAudio[size_t(i)]);
  eng::appendRecent(played_, i, kRecordKept);
}

void SoundManager::setClick() {
  eng::appendRecent(requested_, 1, kRecordKept);
  if (!Balance::onSound) return;
  if (mySource) mySource->setPitch(1);
  play(1);
}

void SoundManager::setSound(int i) {
  eng::appendRecent(requested_, i, kRecordKept);
  if (!Balance::onSound) return;
  if (!prepared_) prepare();
  // The source keeps the pitch of the last setSoundPitch, so plain sounds put it back to 1.
  if (mySource) mySource->setPitch(1);
  play(i);
}

void SoundManager::setSoundPitch(int i, float pitch) {
  eng::appendRecent(requested_, i, kRecordKept);
  if (!Balance::onSound) return;
  if (!prepared_) prepare();
  // Checked before the pitch is touched, so a request that cannot play leaves the source
  // unchanged.
  if (i < 1 || i > 40 || !arrAudio[size_t(i)]) return;
  if (mySource) mySource->setPitch(pitch);
  play(i);
}

void SoundManager::setSoundStop(int i) {
  eng::appendRecent(requested_, i, kRecordKept);
  if (!Balance::onSound) return;
  if (!prepared_) prepare();
  if (mySource) {
    mySource->setPitch(1);
    // Stopping has to come before play, or it would cut off the new clip.
    mySource->stop();
  }
  play(i);
}

void SoundManager::setSoundDelay(int i, float delay) {
  eng::appendRecent(requested_, i, kRecordKept);
  if (!Balance::onSound) return;
  // There is one slot, read when the timer fires: asking for 5 while 3 is waiting replaces the 3.
  soundforDelay = i;
  invoke("delaySound", delay, [this] { delaySound(); });
}

void SoundManager::delaySound() {
  if (!prepared_) prepare();
  if (mySource) mySource->setPitch(1);
  play(soundforDelay);
}

void SoundManager::stopSound() {
  if (!prepared_) prepare();
  if (mySource) mySource->stop();
}

float SoundManager::kubicPitch(float speedKubic) {
  // A speed of 2.0 gives 1.5; 1.2 gives 0.7, raised to 0.9; 3.0 gives 2.5, lowered to 1.8.
  return std::clamp(speedKubic - 0.5f, 0.9f, 1.8f);
}

void loadSoundClips(SoundManager& m) {
  eng::ClipPtr* fields[14] = {&m.sound_01, &m.sound_02, &m.sound_03, &m.sound_04, &m.sound_05,
                              &m.sound_06, &m.sound_07, &m.sound_08, &m.sound_09, &m.sound_10,
                              &m.sound_11, &m.sound_12, &m.sound_13, &m.sound_14};
  for (int n = 1; n <= 14; ++n) *fields[n - 1] = shippedClip(n);
}

SoundManager& ensureSoundManager() {
  // An object already marked destroyed may still be registered; it counts as none and is replaced.
  if (Balance::mySound && !Balance::mySound->gameObject().isDestroyed()) return *Balance::mySound;
  eng::GameObject& obj = eng::createObject("SoundManager");
  obj.addComponent<eng::AudioSource>();
  SoundManager& manager = obj.addComponent<SoundManager>();
  loadSoundClips(manager);
  // Registered at once so that callers of this frame reach it; start() registers it again.
  Balance::mySound = &manager;
  eng::keepAcrossScenes(obj);
  return manager;
}
