// The die: face layout against the turn table, the generated throws, the value counter, the
// repeat filter, throw directions and the die sound.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <utility>

#include "board/kubic_tracks.h"
#include "board/my_kubic.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "frontend/sound_manager.h"
#include "scenes/game/parts.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

using kubic_tracks::faceNormal;

// Each component is compared on its own with a strict bound, so a NaN anywhere gives false.
// Rotated normals and moved positions carry rounding noise, which an exact comparison would
// reject.
bool near(eng::Vec3 a, eng::Vec3 b, float eps = 1e-3f) {
  return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

// The face of the inner model that looks at the camera, from the world matrix of the model.
int shownFace(eng::GameObject& model) {
  // The world matrix includes the poses of the parents, so the result covers both the throw's
  // final pose and the turn given to the model itself.
  const eng::Mat4& m = model.transform().localToWorld();
  // Normalising takes the scale out. A z below -0.99 puts the normal within about 8 degrees of the
  // camera, and two faces of a cube cannot both be that close.
  for (int f = 1; f <= 6; ++f)
    if (m.vector(faceNormal(f)).normalized().z < -0.99f) return f;
  // Zero is not a die value, so a tilted die fails a comparison with 1 to 6 instead of passing for
  // a face.
  return 0;
}

class KubicTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    die = &buildKubic(scene());
    kubic = die->getComponent<MyKubic>();
    step();  // start
  }
  // Runs a throw to its end event; true when it ended.
  bool runThrow() {
    return runUntil([&] { return Balance::numStep == 2; }, 10);
  }
  eng::GameObject* die = nullptr;
  MyKubic* kubic = nullptr;
};

}  // namespace

// The row of reKubic is the face a throw ends on, the column the face wanted, and the entry is in
// quarter turns, hence the factor 90. Rotating the wanted face's normal by it must give the normal
// of the face that was shown.
TEST(KubicFaces, TurnTableBringsTheWantedFaceWhereTheShownOneWas) {
  int checked = 0;
  for (int w = 1; w <= 6; ++w)
    for (int n = 1; n <= 6; ++n) {
      if (w == n) {
        // The diagonal must be exactly zero: when the throw already ends on the wanted value, the
        // model stays unturned.
        EXPECT_EQ(Balance::reKubic[size_t(w)][size_t(n)], (eng::Vec3{0, 0, 0}));
        continue;
      }
      const eng::Mat4 r = eng::Mat4::rotation(Balance::reKubic[size_t(w)][size_t(n)] * 90.f);
      EXPECT_TRUE(near(r.vector(faceNormal(n)), faceNormal(w))) << "shown " << w << " wanted " << n;
      ++checked;
    }
  // 36 pairs less the 6 on the diagonal.
  EXPECT_EQ(checked, 30);
}

TEST(KubicFaces, RestingOrientationsShowTheirFace) {
  for (int f = 1; f <= 6; ++f)
    for (int turn = 0; turn < 4; ++turn)
      EXPECT_EQ(kubic_tracks::faceTowardsCamera(kubic_tracks::restEuler(f, turn)), f);
}

// Plays all 40 animations, 5 directions by 8 variants. The animation fixes the face w on which the
// outer die lands, and the inner model is turned so that the requested value shows in its place.
TEST_F(KubicTest, EveryThrowEndsOnItsFaceAndTheWantedValueShows) {
  int ends = 0;
  // The handler counts the event and then calls endAnimation itself, so the throw still finishes
  // while the test sees how often the event fired.
  die->getComponent<eng::Animator>()->bindEvent("endAnimation", [&] {
    ++ends;
    kubic->endAnimation();
  });
  eng::GameObject* model = kubic->transfKubik;
  eng::GameObject* home = kubic->pointStart;
  const float restZ = home->transform().position().z;
  for (int d = 0; d < 5; ++d)
    for (int v = 0; v < 8; ++v) {
      SCOPED_TRACE(Balance::arrNameAnim[size_t(d)][size_t(v)]);
      // Walks through 1 to 6 as the throws advance: d = 0, v = 0 asks for 1, and d = 4, v = 7
      // gives 39 % 6 + 1 = 4. Each value is asked for at least six times.
      const int wanted = (d * 8 + v) % 6 + 1;
      const int w = Balance::arrWinAnim[size_t(d)][size_t(v)];
      kubic->startKubic();
      // The throw before left numStep at 2, and the wait loop below would end at once without this
      // reset.
      Balance::numStep = 1;
      ends = 0;
      const eng::Vec3 from = die->transform().position();
      kubic->setTochBT(wanted, d, v);
      EXPECT_EQ(eng::time().timeScale, Balance::optSpeedKubic);
      EXPECT_EQ(die->getComponent<eng::Animator>()->currentState(),
                Balance::arrNameAnim[size_t(d)][size_t(v)]);
      // The camera looks along +z, so rising towards it makes z smaller; highest is therefore a
      // minimum.
      float highest = restZ, biggest = 0;
      int frames = 0;
      // The frame limit turns a throw that does not end into a failed assertion instead of a hang.
      while (Balance::numStep != 2 && frames++ < 600) {
        step();
        highest = std::min(highest, die->transform().position().z);
        biggest = std::max(biggest, die->transform().localScale().x);
      }
      ASSERT_EQ(Balance::numStep, 2);
      EXPECT_EQ(ends, 1);
      EXPECT_EQ(eng::time().timeScale, 1.f);
      EXPECT_TRUE(Balance::onZoom);
      // At rest: the outer die shows w, the turned inner model shows the wanted value.
      const eng::Vec3 up = die->transform().localToWorld().vector(faceNormal(w)).normalized();
      EXPECT_LT(up.z, -0.99f);
      EXPECT_EQ(shownFace(*model), wanted);
      const eng::Vec3 to = die->transform().position();
      EXPECT_NEAR(to.z, restZ, 1e-4f);
      // The path actually travelled must fall into the same class that a swipe in that direction
      // would get.
      EXPECT_EQ(MyKubic::directionClass(to.x - from.x, to.y - from.y), d);
      // It rose towards the camera on the way, and grew with the height.
      EXPECT_LT(highest, restZ - 1.5f);
      EXPECT_GT(biggest, 1.3f * kubic->kubicScale.x);
      // Then it glides home.
      runFor(0.6f);
      EXPECT_TRUE(near(die->transform().position(), home->transform().position()));
      // Still one: gliding home must not fire the end event again.
      EXPECT_EQ(ends, 1);
    }
}

TEST_F(KubicTest, SwipeThrowsAlongItsClassUnlessTooShortOrRepeated) {
  const eng::Vec3 start = kubic->pointStart->transform().position();
  // Before the first turn has prepared the die nothing throws it.
  kubic->pointTouch->transform().setPosition(start + eng::Vec3{-1, 0.7f, 0});
  kubic->setToch(0.2f);
  kubic->setTochAI();
  kubic->setTochBT(3, 1, 1);
  EXPECT_FALSE(kubic->onMove);
  kubic->startKubic();
  // This swipe is about 0.036 units long, too short to count as a throw. The time scale must stay
  // at 1 as well.
  kubic->pointTouch->transform().setPosition(start + eng::Vec3{-0.03f, 0.02f, 0});
  kubic->setToch(0.2f);
  EXPECT_FALSE(kubic->onMove);
  EXPECT_EQ(eng::time().timeScale, 1.f);

  Balance::onPause = true;
  kubic->pointTouch->transform().setPosition(start + eng::Vec3{-1, 0.7f, 0});
  kubic->setToch(0.2f);
  EXPECT_FALSE(kubic->onMove);
  Balance::onPause = false;

  Balance::optSpeedKubic = 2.2f;
  // The same swipe that the pause blocked now throws. Its slope of 35 degrees belongs to class 2.
  kubic->setToch(0.2f);
  ASSERT_TRUE(kubic->onMove);
  EXPECT_EQ(kubic->lastClass(), 2);
  EXPECT_EQ(eng::time().timeScale, 2.2f);
  const int value = Balance::numKubicPoints;
  const int variant = kubic->lastVariant();
  // A horizontal swipe would be class 4, so an unchanged class, variant and value prove that a die
  // in motion ignores both a second swipe and the AI throw.
  kubic->pointTouch->transform().setPosition(start + eng::Vec3{1, 0, 0});
  kubic->setToch(0.2f);
  kubic->setTochAI();
  EXPECT_EQ(kubic->lastClass(), 2);
  EXPECT_EQ(kubic->lastVariant(), variant);
  EXPECT_EQ(Balance::numKubicPoints, value);
  ASSERT_TRUE(runUntil([] { return Balance::numStep == 2; }, 5));
  EXPECT_EQ(eng::time().timeScale, 1.f);
}

TEST_F(KubicTest, NetworkThrowOutsideTheTablesIsIgnored) {
  kubic->startKubic();
  // Each tuple breaks one range: value 1 to 6, direction 0 to 4, variant 0 to 7.
  for (auto [n, d, v] : {std::tuple{0, 1, 1}, {7, 1, 1}, {3, -1, 0}, {3, 5, 0}, {3, 0, 8}}) {
    kubic->setTochBT(n, d, v);
    EXPECT_FALSE(kubic->onMove) << n << " " << d << " " << v;
  }
  // A valid throw straight afterwards shows that the rejected ones left the die ready.
  kubic->setTochBT(6, 1, 2);
  EXPECT_TRUE(kubic->onMove);
  EXPECT_EQ(Balance::numKubicPoints, 6);
  // Face 1 on top at the end of napr_002_003: six is half a turn about x away.
  EXPECT_TRUE(near(kubic->transfKubik->transform().localEulerAngles(), {180, 0, 0}));
}

// The time scale is global and would outlive the die, leaving the rest of the game running at
// throw speed.
TEST_F(KubicTest, LeavingTheSceneMidThrowRestoresTheTimeScale) {
  kubic->startKubic();
  kubic->setTochAI();
  EXPECT_EQ(eng::time().timeScale, Balance::optSpeedKubic);
  eng::destroy(kubic->gameObject());
  step();
  EXPECT_EQ(eng::time().timeScale, 1.f);
}

// The counter as a literal routine: 1, then a step every 0.1 s of game time.
class CounterProbe : public eng::Component {
 public:
  MyKubic* kubic = nullptr;
  int ref = 1;
  int checks = 0, mismatches = 0;
  std::set<int> seen;
  void start() override {
    // The die's counter and the reference routine are started in the same call, so both count from
    // 1 from the same moment.
    kubic->selectNumKubic();
    startRoutine(count());
  }
  eng::Routine count() {
    for (;;) {
      co_await eng::waitSeconds(0.1f);
      ref = ref == 6 ? 1 : ref + 1;
    }
  }
  void update() override {
    ++checks;
    seen.insert(kubic->counterValue());
    if (kubic->counterValue() != ref) ++mismatches;
  }
};

TEST_F(KubicTest, CounterCyclesLikeASteppedCounter) {
  // 0.1 s is 6, 5 and 3 frames at the three rates below. With a fractional number of frames, the
  // two counters could round a step to different frames.
  EXPECT_EQ(kubic->counterValue(), 1);
  // Frame rates at which 0.1 s is a whole number of frames.
  for (float fps : {60.f, 50.f, 30.f}) {
    headless.setFrameSeconds(1.f / fps);
    auto& probe = scene().create("probe").addComponent<CounterProbe>();
    probe.kubic = kubic;
    runFor(20);
    // Guards against a probe that hardly ran: 20 s at 30 frames per second, the slowest rate, is
    // about 600 updates.
    EXPECT_GT(probe.checks, 500) << fps;
    EXPECT_EQ(probe.mismatches, 0) << fps;
    EXPECT_EQ(probe.seen, (std::set<int>{1, 2, 3, 4, 5, 6})) << fps;
    eng::destroy(probe.gameObject());
    step();
  }
}

TEST_F(KubicTest, RepeatSurvivesOnlyALowDraw) {
  bool kept = false, changed = false;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    eng::random().setSeed(seed);
    // The copy reveals the number blockDouble is about to draw without using it up; drawing from
    // the shared generator would shift the sequence.
    eng::Random probe = eng::random();
    const float draw = probe.value();
    kubic->hod_1 = 4;
    kubic->hod_2 = 2;
    Balance::numKubicPoints = 4;
    kubic->blockDouble();
    if (draw <= 0.3f) {
      EXPECT_EQ(Balance::numKubicPoints, 4) << seed;
      kept = true;
    } else {
      EXPECT_NE(Balance::numKubicPoints, 4) << seed;
      changed = true;
    }
    // The history moves along by one: the final value, after any replacement, goes to hod_1, and
    // the former hod_1, here 4, goes to hod_2.
    EXPECT_EQ(kubic->hod_1, Balance::numKubicPoints);
    EXPECT_EQ(kubic->hod_2, 4);
  }
  // Both outcomes must have occurred among the 200 seeds, or one branch above would have checked
  // nothing.
  EXPECT_TRUE(kept);
  EXPECT_TRUE(changed);
}

TEST_F(KubicTest, NeverThreeEqualValuesInARow) {
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    eng::random().setSeed(seed);
    // With two threes already in the history, a third has to be replaced whatever the draw.
    kubic->hod_1 = 3;
    kubic->hod_2 = 3;
    Balance::numKubicPoints = 3;
    kubic->blockDouble();
    EXPECT_NE(Balance::numKubicPoints, 3);
  }
  // A counter stuck on one value gives no triple either.
  int run = 0, last = 0;
  for (int i = 0; i < 500; ++i) {
    Balance::numKubicPoints = 5;
    kubic->blockDouble();
    // Length of the current run of equal results. Two in a row are allowed, since a low draw keeps
    // a repeat, but a third is not.
    run = Balance::numKubicPoints == last ? run + 1 : 1;
    last = Balance::numKubicPoints;
    EXPECT_LT(run, 3);
  }
}

TEST_F(KubicTest, ScriptedValuesBypassTheFilter) {
  // The filter would break up three sixes. Each throw takes one value from the list, which is
  // empty at the end.
  MyKubic::scriptedValues = {6, 6, 6};
  for (int i = 0; i < 3; ++i) {
    kubic->startKubic();
    kubic->setTochAI();
    EXPECT_EQ(Balance::numKubicPoints, 6);
    ASSERT_TRUE(runUntil([] { return Balance::numStep == 2; }, 5));
    EXPECT_EQ(shownFace(*kubic->transfKubik), 6);
    Balance::numStep = 1;
  }
  EXPECT_TRUE(MyKubic::scriptedValues.empty());
}

TEST_F(KubicTest, ThrowSoundPitchFollowsTheSpeed) {
  SoundManager& sound = ensureSoundManager();
  step();
  ASSERT_EQ(Balance::mySound, &sound);
  // Speeds 1.6 and 3.0 fit 0.3 + speed / 2, giving 1.1 and 1.8. Speed 1.0 would give 0.8 by that
  // rule, but 0.9 is expected.
  for (auto [speed, pitch] : {std::pair{1.6f, 1.1f}, {3.0f, 1.8f}, {1.0f, 0.9f}}) {
    EXPECT_NEAR(MyKubic::soundPitch(speed), pitch, 1e-5f);
    Balance::optSpeedKubic = speed;
    // Clearing the record makes the size check below count the sounds of this throw alone.
    sound.clearRecord();
    kubic->startKubic();
    kubic->setTochAI();
    ASSERT_EQ(sound.requested().size(), 1u);
    EXPECT_GE(sound.requested()[0], 10);
    EXPECT_LE(sound.requested()[0], 14);
    ASSERT_NE(sound.mySource, nullptr);
    EXPECT_NEAR(sound.mySource->pitch(), pitch, 1e-5f) << speed;
    ASSERT_TRUE(runUntil([] { return Balance::numStep == 2; }, 5));
  }
}

// The angle b is the arctangent of -dy/dx in degrees, so reversing a swipe changes nothing. As b
// grows from 0 to 90 the class falls from 4 to 0, and a negative b snaps to whichever end is
// nearer.
TEST(KubicDirection, OnlyTheSlopeOfTheSwipeCounts) {
  struct Case {
    float dx, dy;
    int cls;
  } cases[] = {
      {1, 0, 4},      // horizontal: b = 0
      {-1, 0, 4},     // horizontal the other way
      {1, 10, 0},     // steep up to the right: b = -84, taken as 90
      {1, 0.3f, 4},   // gently up to the right: b = -17, taken as 0
      {-1, 0.3f, 4},  // b = 16.7
      {-1, 0.4f, 3},  // b = 21.8
      {-1, 0.7f, 2},  // b = 35
      {-1, 1, 1},     // b = 45
      {1, -1, 1},     // same slope, opposite sense
      {-1, 5, 0},     // b = 78.7
      {0, 1, 0},      // vertical
  };
  for (const auto& c : cases)
    EXPECT_EQ(MyKubic::directionClass(c.dx, c.dy), c.cls) << c.dx << "," << c.dy;
}
