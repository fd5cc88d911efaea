/*
 * Plays sounds through OpenAL Soft, handing out at most 32 device sources as voices. startVoice()
 * opens the device if needed, takes an idle source from acquire(), uploads the clip on its first
 * use and returns a handle made of the source id and its start count. Later calls pass the handle
 * through source(), which gives 0 once that source has been started again, so a stale handle has
 * no effect. voices_ and generation_ share their indexes and must grow and be cleared together.
 */
#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace eng {

namespace {
constexpr size_t kMaxVoices = 32;

LPALCLOOPBACKOPENDEVICESOFT loopbackOpen = nullptr;
LPALCRENDERSAMPLESSOFT loopbackRender = nullptr;

ALuint bufferOf(const AudioClip& clip) {
  if (clip.buffer) return *static_cast<ALuint*>(clip.buffer.get());
  ALuint b = 0;
  alGenBuffers(1, &b);
  const ALenum format = clip.channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  if (clip.channels() > 2) {
    // Down-mix to the first two channels.
    std::vector<std::int16_t> stereo;
    const auto& s = clip.samples();
    // Steps one whole frame at a time and drops an incomplete last one: 14 samples of 6 channels
    // give frames at 0 and 6, then 12 + 6 > 14 ends the loop.
    for (size_t i = 0; i + size_t(clip.channels()) <= s.size(); i += size_t(clip.channels())) {
      stereo.push_back(s[i]);
      stereo.push_back(s[i + 1]);
    }
    alBufferData(b, AL_FORMAT_STEREO16, stereo.data(), ALsizei(stereo.size() * 2),
                 clip.sampleRate());
  } else {
    alBufferData(b, format, clip.samples().data(), ALsizei(clip.samples().size() * 2),
                 clip.sampleRate());
  }
  // The clip owns its buffer, so the deleter may run after close(). Without a current context
  // there is nothing to call OpenAL on, and only the heap-held id is freed.
  clip.buffer = std::shared_ptr<void>(new ALuint(b), [](void* p) {
    auto* id = static_cast<ALuint*>(p);
    if (alcGetCurrentContext()) alDeleteBuffers(1, id);
    delete id;
  });
  return b;
}
}  // namespace

AudioDevice& AudioDevice::get() {
  static AudioDevice* d = new AudioDevice();  // lives for the whole run
  return *d;
}

bool AudioDevice::ready() {
  if (context_) return true;
  // Opening is tried once per run, so a machine without sound does not search for a device at
  // every play.
  if (tried_ || disabled_) return false;
  tried_ = true;
  return open(false, 0);
}

bool AudioDevice::open(bool loopback, int sampleRate) {
  ALCdevice* dev = nullptr;
  if (loopback) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    loopbackOpen = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    loopbackRender = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!loopbackOpen || !loopbackRender) return false;
    dev = loopbackOpen(nullptr);
  } else {
    dev = alcOpenDevice(nullptr);
  }
  if (!dev) {
    log("sound: no sound device, playing silently");
    return false;
  }
  // Zero-terminated list fixing the format render() relies on: 16-bit stereo at the given rate. A
  // real device gets no list and picks its own.
  ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                    ALC_STEREO_SOFT,
                    ALC_FORMAT_TYPE_SOFT,
                    ALC_SHORT_SOFT,
                    ALC_FREQUENCY,
                    sampleRate,
                    0};
  ALCcontext* ctx = alcCreateContext(dev, loopback ? attrs : nullptr);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    log("sound: the sound device cannot be used, playing silently");
    return false;
  }
  device_ = dev;
  context_ = ctx;
  loopback_ = loopback;
  // The static makes the exit handler register once, however often a device is opened.
  static const bool closesAtExit = [] {
    std::atexit([] { AudioDevice::get().close(); });
    return true;
  }();
  (void)closesAtExit;
  return true;
}

void AudioDevice::close() {
  if (!context_) return;
  for (unsigned v : voices_) {
    ALuint id = v;
    alSourceStop(id);
    alDeleteSources(1, &id);
  }
  voices_.clear();
  generation_.clear();
  // The sources went while their context was current. Now the context is detached before it is
  // destroyed, and the device closes last, because OpenAL does not close a device that still has
  // contexts.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
  context_ = device_ = nullptr;
}

bool AudioDevice::openLoopback(int sampleRate) {
  close();
  // Counts as the one try, so a failed loopback never makes ready() open the speakers instead.
  tried_ = true;
  return open(true, sampleRate);
}

std::vector<std::int16_t> AudioDevice::render(int frames) {
  // Starts as silence, which is what the caller gets without a loopback device: 100 frames are
  // always 200 samples.
  std::vector<std::int16_t> out(size_t(frames) * 2, 0);
  if (context_ && loopback_ && loopbackRender)
    loopbackRender(static_cast<ALCdevice*>(device_), out.data(), frames);
  return out;
}

unsigned AudioDevice::acquire() {
  for (unsigned v : voices_) {
    ALint state = 0;
    alGetSourcei(v, AL_SOURCE_STATE, &state);
    // A paused voice still belongs to its sound. One that has stopped or never started can be
    // reused.
    if (state != AL_PLAYING && state != AL_PAUSED) return v;
  }
  if (voices_.size() >= kMaxVoices) return 0;
  ALuint id = 0;
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR || id == 0) return 0;
  voices_.push_back(id);
  generation_.push_back(0);
  return id;
}

unsigned AudioDevice::source(Voice v) const {
  if (!context_ || !v) return 0;
  // Low half is the source id, high half its start count: source 5 on its second start is
  // 0x200000005. After a third start the count is 3, so that handle resolves to 0.
  const unsigned id = unsigned(v & 0xffffffffu);
  const std::uint32_t gen = std::uint32_t(v >> 32);
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i] == id) return generation_[i] == gen ? id : 0;
  return 0;
}

AudioDevice::Voice AudioDevice::startVoice(const AudioClip& clip, float gain, float pitch,
                                           bool loop) {
  if (!ready() || clip.samples().empty()) return 0;
  const unsigned v = acquire();
  if (!v) return 0;
  std::uint32_t gen = 0;
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i] == v) gen = ++generation_[i];
  alSourceStop(v);
  alSourcei(v, AL_BUFFER, ALint(bufferOf(clip)));
  alSourcef(v, AL_GAIN, gain);
  // OpenAL accepts only a pitch above zero, so anything else plays at normal speed.
  alSourcef(v, AL_PITCH, pitch > 0 ? pitch : 1.f);
  alSourcei(v, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(v);
  return (Voice(gen) << 32) | v;
}

void AudioDevice::stopVoice(Voice h) {
  if (unsigned v = source(h)) alSourceStop(v);
}

bool AudioDevice::voicePlaying(Voice h) {
  const unsigned v = source(h);
  if (!v) return false;
  ALint state = 0;
  alGetSourcei(v, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void AudioDevice::setVoicePitch(Voice h, float pitch) {
  if (unsigned v = source(h)) alSourcef(v, AL_PITCH, pitch > 0 ? pitch : 1.f);
}

float AudioDevice::voicePitch(Voice h) {
  ALfloat p = 0;
  if (unsigned v = source(h)) alGetSourcef(v, AL_PITCH, &p);
  return p;
}

}  // namespace eng
