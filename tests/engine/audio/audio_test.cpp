// Clips decode with their length; sources overlap one-shots, apply pitch to what is sounding
// and stop everything, rendered through an in-memory device.
#include <cmath>
#include <cstring>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "support/fixture.h"

using testing_support::HeadlessTest;

namespace {

// A mono 16-bit WAV of a sine tone.
std::vector<std::uint8_t> wav(int sampleRate, float seconds, float hz = 440) {
  const std::uint32_t n = std::uint32_t(sampleRate * seconds);
  std::vector<std::uint8_t> b;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i]));
  };
  tag("RIFF");
  u32(36 + n * 2);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(std::uint32_t(sampleRate));
  u32(std::uint32_t(sampleRate) * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(n * 2);
  for (std::uint32_t i = 0; i < n; ++i)
    u16(std::uint16_t(std::int16_t(12000 * std::sin(2 * M_PI * hz * i / sampleRate))));
  return b;
}

class AudioTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    haveDevice = eng::AudioDevice::get().openLoopback(22050);
  }
  bool haveDevice = false;
};

}  // namespace

TEST_F(AudioTest, DecodedWavHasItsLength) {
  auto clip = eng::AudioClip::decode(wav(22050, 0.75f));
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 0.75f, 1e-3f);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_FALSE(eng::AudioClip::decode({1, 2, 3, 4}));
  EXPECT_FALSE(eng::AudioClip::decode({}));
}

TEST_F(AudioTest, OneShotsOverlapPitchReachesThemAndStopStopsAll) {
  if (!haveDevice) GTEST_SKIP() << "no OpenAL loopback device";
  auto clip = eng::AudioClip::decode(wav(22050, 2.0f));
  auto& src = scene().create("sound").addComponent<eng::AudioSource>();
  src.playOneShot(clip);
  src.playOneShot(clip);
  EXPECT_EQ(src.playingVoices(), 2);
  auto mixed = eng::AudioDevice::get().render(2048);
  int loud = 0;
  for (auto s : mixed) loud += std::abs(s) > 1000;
  EXPECT_GT(loud, 100);
  src.setPitch(1.6f);
  EXPECT_FLOAT_EQ(src.soundingPitch(), 1.6f);
  src.stop();
  EXPECT_EQ(src.playingVoices(), 0);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(src.history().size(), 2u);
}

TEST_F(AudioTest, PlayReplacesItsOwnSoundButNotOneShots) {
  if (!haveDevice) GTEST_SKIP() << "no OpenAL loopback device";
  auto clip = eng::AudioClip::decode(wav(22050, 2.0f));
  auto& src = scene().create("sound").addComponent<eng::AudioSource>();
  src.playOneShot(clip);
  src.clip = clip;
  src.play();
  src.play();
  EXPECT_EQ(src.playingVoices(), 2);
}

// The record of clips started stays bounded over a long run: it keeps the newest
// kHistoryKept at least and is cut back to them once it holds twice as many.
TEST_F(AudioTest, HistoryKeepsTheNewestClipsAndStaysBounded) {
  constexpr size_t kKept = eng::AudioSource::kHistoryKept;
  auto& src = scene().create("sound").addComponent<eng::AudioSource>();
  std::vector<eng::ClipPtr> clips;
  for (size_t i = 0; i < 2 * kKept + 1; ++i)
    clips.push_back(eng::AudioClip::decode(wav(8000, 0.01f)));
  for (size_t i = 0; i < 2 * kKept; ++i) src.playOneShot(clips[i]);
  ASSERT_EQ(src.history().size(), 2 * kKept);
  EXPECT_EQ(src.history().front(), clips[0]);
  src.playOneShot(clips[2 * kKept]);
  ASSERT_EQ(src.history().size(), kKept + 1);
  EXPECT_EQ(src.history().front(), clips[kKept]);
  EXPECT_EQ(src.history().back(), clips[2 * kKept]);
  // The clips cut from the record are no longer held by it.
  EXPECT_EQ(clips[0].use_count(), 1);
}

TEST_F(AudioTest, SilentWithoutADeviceNeverFails) {
  auto clip = eng::AudioClip::decode(wav(22050, 0.1f));
  auto& src = scene().create("sound").addComponent<eng::AudioSource>();
  src.playOneShot(nullptr);
  src.clip = nullptr;
  src.play();
  src.playOneShot(clip);
  src.stop();
  SUCCEED();
}
