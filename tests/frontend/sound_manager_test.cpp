// The sound manager: clips by number, the sound option, delayed plays, the die pitch.
#include "frontend/sound_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

// Runs a SoundManager that shares an object with an AudioSource and judges it by two logs:
// requested() holds the numbers asked for, played() those that sounded. The source's own clip
// history backs up the second. Only numbers 1, 2, 3 and 10 get a clip in SetUp, so other numbers
// act as empty slots. Balance::mySound and Balance::onSound are global state that the tests read
// or change directly.
eng::ClipPtr tone(float seconds) {
  return std::make_shared<eng::AudioClip>(std::vector<std::int16_t>(size_t(seconds * 8000), 100), 1,
                                          8000);
}

class SoundManagerTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    auto& obj = scene().create("SoundManager");
    source = &obj.addComponent<eng::AudioSource>();
    manager = &obj.addComponent<SoundManager>();
    manager->sound_01 = tone(0.05f);
    manager->sound_02 = tone(0.2f);
    manager->sound_03 = tone(0.2f);
    manager->sound_10 = tone(0.3f);
    step();
  }
  eng::AudioSource* source = nullptr;
  SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, RegistersItselfAndSurvivesASceneChange) {
  EXPECT_EQ(Balance::mySound, manager);
  // The builder adds nothing, so a SoundManager found in the new scene was carried over and not
  // built there.
  engine().scenes.registerScene("next", [](eng::Scene&) {});
  eng::loadScene("next");
  step(2);
  EXPECT_EQ(engine().scenes.activeName(), "next");
  ASSERT_NE(eng::find("SoundManager"), nullptr);
  EXPECT_EQ(Balance::mySound, manager);
  manager->setSound(2);
  EXPECT_EQ(manager->played(), (std::vector<int>{2}));
}

TEST_F(SoundManagerTest, PlaysSetClipsByNumberAndSkipsEmptyOnes) {
  manager->setClick();
  manager->setSound(2);
  manager->setSoundStop(3);
  // Number 5 has no clip in this fixture. These calls are still logged as requested, but must not
  // reach the source.
  for (int n : {5, 0, 41, -1}) manager->setSound(n);
  manager->setSoundPitch(7, 1.4f);
  EXPECT_EQ(manager->played(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(manager->requested(), (std::vector<int>{1, 2, 3, 5, 0, 41, -1, 7}));
  EXPECT_EQ(source->history().size(), 3u);
  EXPECT_EQ(source->history()[1], manager->sound_02);
  EXPECT_FALSE(manager->isSound());
}

TEST_F(SoundManagerTest, SoundOptionSilencesEverything) {
  Balance::onSound = false;
  manager->setClick();
  manager->setSound(2);
  manager->setSoundPitch(10, 1.2f);
  manager->setSoundStop(3);
  manager->setSoundDelay(2, 0.1f);
  // 0.3 s outlasts the 0.1 s delay, so a late play would show up in the logs.
  runFor(0.3f);
  EXPECT_TRUE(manager->played().empty());
  EXPECT_TRUE(source->history().empty());
}

TEST_F(SoundManagerTest, DelayedPlayHappensEvenIfSoundIsSwitchedOffMeanwhile) {
  manager->setSoundDelay(2, 0.5f);
  // Switched off after the request: the option counts when the delayed play is asked for, not when
  // it falls due. At 0.4 s nothing has played yet, at 0.6 s clip 2 has.
  Balance::onSound = false;
  runFor(0.4f);
  EXPECT_TRUE(manager->played().empty());
  runFor(0.2f);
  EXPECT_EQ(manager->played(), (std::vector<int>{2}));
}

TEST_F(SoundManagerTest, DieSoundPitchFollowsTheSpeed) {
  struct Case {
    float speed, pitch;
  } cases[] = {{1.6f, 1.1f}, {3.0f, 1.8f}, {1.0f, 0.9f}, {2.0f, 1.5f}};
  for (const Case& c : cases) EXPECT_NEAR(SoundManager::kubicPitch(c.speed), c.pitch, 1e-6);

  manager->setSoundPitch(10, SoundManager::kubicPitch(1.6f));
  EXPECT_NEAR(source->pitch(), 1.1f, 1e-6);
  // The next plain request plays at pitch 1 again.
  manager->setSound(2);
  EXPECT_FLOAT_EQ(source->pitch(), 1);
}

TEST_F(SoundManagerTest, ShippedEffectsFillTheNumbersInUse) {
  // With the pointer cleared, ensureSoundManager() makes a new manager instead of handing back the
  // fixture's; a second call returns that same new one.
  Balance::mySound = nullptr;
  SoundManager& shipped = ensureSoundManager();
  EXPECT_NE(&shipped, manager);
  EXPECT_EQ(&ensureSoundManager(), &shipped);
  for (int n : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
    SCOPED_TRACE(n);
    shipped.setSound(n);
    // Stops the test before back() would be called on an empty vector.
    ASSERT_FALSE(shipped.played().empty());
    EXPECT_EQ(shipped.played().back(), n);
  }
  EXPECT_EQ(shipped.sound_05, nullptr);
  step();
  EXPECT_EQ(Balance::mySound, &shipped);
}

}  // namespace
