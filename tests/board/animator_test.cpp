// The keyframe animator behind the die and the help arrow.
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "support/fixture.h"

namespace {

// The x position runs from 0 to `length` in `length` seconds, so the tests can read x as the time
// within the clip. With length 0 both keys lie at the origin and the clip is a still pose.
std::shared_ptr<eng::AnimationClip> clip(const char* name, float length, bool loop) {
  auto c = std::make_shared<eng::AnimationClip>();
  c->name = name;
  c->length = length;
  c->loop = loop;
  c->position.keys = {{0, {0, 0, 0}}, {length, {length, 0, 0}}};
  return c;
}

class AnimatorTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    obj = &scene().create("animated");
    anim = &obj->addComponent<eng::Animator>();
  }
  eng::GameObject* obj = nullptr;
  eng::Animator* anim = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, OneShotStateFiresItsEventsOnceAndSleepsAtTheEnd) {
  auto c = clip("throw", 1, false);
  // The second event sits exactly on the clip's end, so it must fire even when a frame overshoots
  // that end.
  c->events = {{0.5f, "mid"}, {1, "end"}};
  anim->addClip(c);
  int mid = 0, end = 0;
  anim->bindEvent("mid", [&] { ++mid; });
  anim->bindEvent("end", [&] { ++end; });
  anim->play("throw");
  anim->advance(0.25f);
  EXPECT_NEAR(obj->transform().localPosition().x, 0.25f, 1e-5f);
  anim->advance(0.5f);
  EXPECT_EQ(mid, 1);
  EXPECT_EQ(end, 0);
  anim->advance(5);  // a long frame lands exactly on the last pose
  EXPECT_EQ(end, 1);
  EXPECT_NEAR(obj->transform().localPosition().x, 1, 1e-5f);
  EXPECT_FALSE(anim->playing());
  EXPECT_FALSE(anim->enabled());  // no per-frame work once it rests
  // Advancing by hand after the end must not fire either event again: one mid and one end make 2.
  anim->advance(1);
  EXPECT_EQ(mid + end, 2);
}

TEST_F(AnimatorTest, LoopFiresEveryPassAndAnEventMayStartAnotherState) {
  auto loop = clip("bob", 1, true);
  loop->events = {{0.5f, "tick"}};
  anim->addClip(loop);
  anim->addClip(clip("rest", 0, false));
  int ticks = 0;
  anim->bindEvent("tick", [&] {
    // The fourth tick changes state from inside advance, while the old clip is still being played.
    if (++ticks == 4) anim->play("rest");
  });
  anim->play("bob");
  anim->advance(2.6f);  // passes at 0.5, 1.5, 2.5
  EXPECT_EQ(ticks, 3);
  // 2.6 s of a 1 s loop ends 0.6 s into the third pass.
  EXPECT_NEAR(obj->transform().localPosition().x, 0.6f, 1e-4f);
  // Runs to 4.1 s. The tick at 3.5 s starts "rest", and the 0.6 s left over must not bring back a
  // pose of "bob".
  anim->advance(1.5f);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(anim->currentState(), "rest");
  EXPECT_EQ(obj->transform().localPosition().x, 0);
}

TEST_F(AnimatorTest, BooleanParameterSwitchesStateAndUnknownStatesAreIgnored) {
  anim->addClip(clip("startStrelka", 1, true));
  anim->addClip(clip("stopStrelka", 0, false));
  // From any state to stopStrelka once onStart is true; setting it to false below must therefore
  // change nothing.
  anim->addTransition({"*", "stopStrelka", "onStart", true});
  anim->play("startStrelka");
  anim->setBool("onStart", false);
  EXPECT_EQ(anim->currentState(), "startStrelka");
  anim->setBool("onStart", true);
  EXPECT_EQ(anim->currentState(), "stopStrelka");
  EXPECT_TRUE(anim->getBool("onStart"));
  // An unknown name leaves the current state alone and is only logged.
  anim->play("no_such_state");
  EXPECT_EQ(anim->currentState(), "stopStrelka");
  EXPECT_TRUE(logged("no_such_state"));
}

TEST_F(AnimatorTest, RunsOnScaledFrameTime) {
  anim->addClip(clip("throw", 1, false));
  anim->play("throw");
  // This step puts the clip under way, so that the difference measured below covers a single
  // frame.
  step();
  const float before = obj->transform().localPosition().x;
  eng::time().timeScale = 2;
  headless.setFrameSeconds(0.1f);
  step();
  // One frame of 0.1 s at time scale 2 moves the clip, and with it x, by 0.2.
  EXPECT_NEAR(obj->transform().localPosition().x - before, 0.2f, 1e-4f);
}
