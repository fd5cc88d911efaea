// Engine semantics that the game code relies on: start/update order, delayed calls, routines,
// time scale, tweens, destruction, scene changes, lookup and ray casts.
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/block_pool.h"
#include "engine/core/file.h"
#include "engine/core/random.h"
#include "engine/core/texture.h"
#include "engine/ui/ui.h"
#include "support/fixture.h"

using testing_support::HeadlessTest;

namespace {

std::vector<std::string> events;

struct Recorder : eng::Component {
  std::string label;
  explicit Recorder(std::string l) : label(std::move(l)) {}
  void start() override { events.push_back(label + ".start"); }
  void update() override { events.push_back(label + ".update"); }
  void onDestroy() override { events.push_back(label + ".destroy"); }
};

struct Plain : eng::Component {};

struct Spawner : eng::Component {
  void update() override {
    if (!spawned) {
      spawned = true;
      gameObject().scene().create("child").addComponent<Recorder>("late");
    }
  }
  bool spawned = false;
};

eng::Routine waitThenMark(int& stage, float seconds) {
  stage = 1;
  co_await eng::waitSeconds(seconds);
  stage = 2;
  co_await eng::nextFrame();
  stage = 3;
}

eng::Routine untilFlag(bool& flag, int& stage) {
  co_await eng::waitUntil([&] { return flag; });
  stage = 1;
}

struct Op : eng::AsyncOperation {
  bool done = false;
  bool isDone() const override { return done; }
};

eng::Routine awaitOp(Op& op, int& stage) {
  co_await op;
  stage = 1;
}

}  // namespace

class EngineTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    events.clear();
  }
};

TEST_F(EngineTest, StartRunsOnceBeforeFirstUpdateAndNewObjectsStartNextFrame) {
  scene().create("a").addComponent<Recorder>("a");
  scene().create("s").addComponent<Spawner>();
  step();
  EXPECT_EQ(events, (std::vector<std::string>{"a.start", "a.update"}));
  events.clear();
  step();
  EXPECT_EQ(events, (std::vector<std::string>{"late.start", "a.update", "late.update"}));
}

TEST_F(EngineTest, InactiveObjectsNeitherStartNorUpdateUntilActivated) {
  auto& o = scene().create("o");
  o.addComponent<Recorder>("o");
  o.setActive(false);
  step(3);
  EXPECT_TRUE(events.empty());
  o.setActive(true);
  step();
  EXPECT_EQ(events, (std::vector<std::string>{"o.start", "o.update"}));
}

namespace {
struct Base : eng::Component {};
struct Derived : Base {};
// A base of its own before the component part, so that part does not start at its address.
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
struct Both : Tagged, Base {};
}  // namespace

TEST_F(EngineTest, ComponentsAreFoundByTheirClassOrAnyBaseInTheOrderAdded) {
  auto& mixed = scene().create("mixed");
  auto& derived = mixed.addComponent<Derived>();
  mixed.addComponent<Base>();
  auto& plain = scene().create("plain");
  auto& base = plain.addComponent<Base>();
  auto& both = scene().create("both").addComponent<Both>();
  // Asked twice, so the second answer comes from what the first one found out.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(mixed.getComponent<Base>(), &derived);
    EXPECT_EQ(mixed.getComponent<Derived>(), &derived);
    EXPECT_EQ(plain.getComponent<Derived>(), nullptr);
    EXPECT_EQ(plain.getComponent<Base>(), &base);
    EXPECT_EQ(both.gameObject().getComponent<Base>(), static_cast<Base*>(&both));
    EXPECT_EQ(both.gameObject().getComponent<Both>(), &both);
    ASSERT_NE(both.gameObject().getComponent<Tagged>(), nullptr);
    EXPECT_EQ(both.gameObject().getComponent<Tagged>()->tag, 7);
    EXPECT_EQ(plain.getComponent<Tagged>(), nullptr);
  }
  std::vector<Base*> all;
  mixed.getComponentsInChildren(all);
  EXPECT_EQ(all.size(), 2u);
}

TEST_F(EngineTest, DelayedCallsFireOnScaledTimeAndCanBeCancelled) {
  auto& c = scene().create("o").addComponent<Plain>();
  std::vector<std::string> fired;
  c.invoke("a", 0.5f, [&] { fired.push_back("a"); });
  c.invoke("b", 0.25f, [&] { fired.push_back("b"); });
  c.invoke("cancelled", 0.1f, [&] { fired.push_back("x"); });
  EXPECT_TRUE(c.isInvoking("cancelled"));
  c.cancelInvoke("cancelled");
  EXPECT_FALSE(c.isInvoking("cancelled"));
  runFor(0.26f);
  EXPECT_EQ(fired, (std::vector<std::string>{"b"}));
  runFor(0.25f);
  EXPECT_EQ(fired, (std::vector<std::string>{"b", "a"}));
  EXPECT_FALSE(c.isInvoking("a"));
}

TEST_F(EngineTest, DelayZeroRunsThisFrameAndOneFrameDurationRunsNextFrame) {
  auto& c = scene().create("o").addComponent<Plain>();
  int zero = 0, oneFrame = 0, chained = 0;
  step();
  c.invoke("zero", 0, [&] {
    ++zero;
    // Scheduled from a delayed call: waits for the next frame, never loops in this one.
    c.invoke("chained", 0, [&] { ++chained; });
  });
  c.invoke("frame", eng::time().deltaTime, [&] { ++oneFrame; });
  step();
  EXPECT_EQ(zero, 1);
  EXPECT_EQ(oneFrame, 1);
  EXPECT_EQ(chained, 0);
  step();
  EXPECT_EQ(chained, 1);
}

TEST_F(EngineTest, RoutinesWaitSecondsFramesConditionsAndOperations) {
  auto& c = scene().create("o").addComponent<Plain>();
  int timed = 0, until = 0, op = 0;
  bool flag = false;
  Op operation;
  auto h = c.startRoutine(waitThenMark(timed, 0.5f));
  c.startRoutine(untilFlag(flag, until));
  c.startRoutine(awaitOp(operation, op));
  EXPECT_EQ(timed, 1);  // runs at once up to the first wait
  step(29);             // 29/60 s
  EXPECT_EQ(timed, 1);
  step();
  EXPECT_EQ(timed, 2);
  EXPECT_FALSE(h.done());
  step();
  EXPECT_EQ(timed, 3);
  EXPECT_TRUE(h.done());
  EXPECT_EQ(until, 0);
  flag = true;
  operation.done = true;
  step();
  EXPECT_EQ(until, 1);
  EXPECT_EQ(op, 1);
}

TEST_F(EngineTest, TimeScaleSpeedsUpCallsWaitsAndTweensTogether) {
  auto& o = scene().create("o");
  auto& c = o.addComponent<Plain>();
  bool called = false, tweened = false;
  int stage = 0;
  c.invoke("x", 1.0f, [&] { called = true; });
  c.startRoutine(waitThenMark(stage, 1.0f));
  eng::tween::move(o, {10, 0, 0}, 1.0f).onComplete([&] { tweened = true; });
  eng::time().timeScale = 2;
  runFor(0.51f);
  EXPECT_TRUE(called);
  EXPECT_GE(stage, 2);
  EXPECT_TRUE(tweened);
  EXPECT_FLOAT_EQ(o.transform().position().x, 10);
}

TEST_F(EngineTest, EasingCurves) {
  struct Case {
    eng::Ease e;
    float t, expected;
  } cases[] = {
      {eng::Ease::Linear, 0.25f, 0.25f},
      {eng::Ease::OutBack, 0, 0},
      {eng::Ease::OutBack, 1, 1},
      {eng::Ease::OutBack, 0.5f, 1.0876975f},
      {eng::Ease::InBack, 0.5f, -0.0876975f},
      {eng::Ease::InBack, 1, 1},
  };
  for (const auto& c : cases) EXPECT_NEAR(eng::ease(c.e, c.t), c.expected, 1e-5f) << c.t;
}

TEST_F(EngineTest, TweensReachTheirTargetAndCallCompletionOnce) {
  auto& o = scene().create("o");
  o.transform().setLocalScale({1, 1, 1});
  int done = 0;
  eng::tween::scale(o, {2, 2, 2}, 0.5f, eng::Ease::OutBack).onComplete([&] { ++done; });
  runFor(0.25f);
  EXPECT_GT(o.transform().localScale().x, 1.5f);  // out-back overshoots early
  runFor(0.5f);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(o.transform().localScale().x, 2);
}

// Delayed calls and tweens that ended or were cancelled let go of what their callbacks hold
// at once, and the calls and tweens made after them start clean: nothing of the earlier ones'
// callbacks, delays or progress is run again.
TEST_F(EngineTest, EndedCallsAndTweensLeaveNothingToTheNextOnes) {
  auto& o = scene().create("o");
  auto& c = o.addComponent<Plain>();
  auto held = std::make_shared<int>(0);
  std::vector<std::string> seen;
  c.invoke("kept", 0.1f, [held, &seen] { seen.push_back("kept"); });
  c.invoke("dropped", 0.1f, [held, &seen] { seen.push_back("dropped"); });
  c.cancelInvoke("dropped");
  EXPECT_EQ(held.use_count(), 2);
  eng::tween::move(o, {1, 0, 0}, 0.1f)
      .setDelay(0.05f)
      .onUpdate([held, &seen](float) { seen.push_back("update"); })
      .onPose([held] {})
      .onComplete([held, &seen, &c] {
        seen.push_back("complete");
        // Made while the ended ones are still being let go of.
        c.invoke("chained", 0, [&seen] { seen.push_back("chained"); });
      });
  runFor(0.25f);
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_TRUE(std::find(seen.begin(), seen.end(), "chained") != seen.end());
  EXPECT_TRUE(std::find(seen.begin(), seen.end(), "dropped") == seen.end());
  seen.clear();
  // One cancelled while it waits for its start.
  auto& other = scene().create("other");
  eng::tween::move(other, {5, 0, 0}, 0.2f).setDelay(1.f).onComplete([&seen] {
    seen.push_back("cancelled tween");
  });
  step();
  eng::tween::cancel(other);
  step();
  // A fresh tween and fresh calls: their own callbacks only, from their own start.
  int done = 0;
  eng::tween::scale(o, {3, 3, 3}, 0.2f).onComplete([&done] { ++done; });
  c.invoke("next", 0.1f, [&seen] { seen.push_back("next"); });
  EXPECT_TRUE(c.isInvoking("next"));
  EXPECT_FALSE(c.isInvoking("kept"));
  step();
  EXPECT_LT(o.transform().localScale().x, 1.5f);
  runFor(0.3f);
  EXPECT_EQ(seen, (std::vector<std::string>{"next"}));
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(o.transform().localScale().x, 3);
  EXPECT_EQ(engine().liveTweens(), 0u);
  EXPECT_EQ(engine().pendingInvokes(), 0u);
}

TEST_F(EngineTest, DestroyTakesEffectAtFrameEndAndEndsEverythingOfTheObject) {
  auto& o = scene().create("doomed");
  auto& child = scene().create("kid", &o);
  child.addComponent<Recorder>("kid");
  auto& c = o.addComponent<Plain>();
  bool called = false, tweenDone = false;
  int stage = 0;
  c.invoke("x", 0.1f, [&] { called = true; });
  c.startRoutine(waitThenMark(stage, 0.1f));
  eng::tween::move(o, {1, 0, 0}, 0.1f).onComplete([&] { tweenDone = true; });
  step();
  eng::destroy(o);
  EXPECT_EQ(eng::find("doomed"), &o);  // still there during the frame
  step();
  EXPECT_EQ(eng::find("doomed"), nullptr);
  EXPECT_EQ(eng::find("kid"), nullptr);
  EXPECT_EQ(events.back(), "kid.destroy");
  runFor(0.5f);
  EXPECT_FALSE(called);
  EXPECT_EQ(stage, 1);
  EXPECT_FALSE(tweenDone);
  EXPECT_EQ(engine().liveRoutines(), 0u);
}

TEST_F(EngineTest, DestroyingATreeTellsEachObjectParentFirstInTheOrderOfChildren) {
  auto& root = scene().create("root");
  root.addComponent<Recorder>("root");
  auto& first = scene().create("first", &root);
  first.addComponent<Recorder>("first");
  scene().create("grandchild", &first).addComponent<Recorder>("grandchild");
  scene().create("second", &root).addComponent<Recorder>("second");
  step();
  events.clear();
  eng::destroy(root);
  step();
  std::vector<std::string> destroyed;
  for (const std::string& e : events)
    if (e.ends_with(".destroy")) destroyed.push_back(e);
  EXPECT_EQ(destroyed, (std::vector<std::string>{"root.destroy", "first.destroy",
                                                 "grandchild.destroy", "second.destroy"}));
  EXPECT_TRUE(engine().scene().objects().empty());
}

TEST_F(EngineTest, DeactivatingAnObjectStopsItsRoutines) {
  auto& o = scene().create("o");
  auto& c = o.addComponent<Plain>();
  int stage = 0;
  c.startRoutine(waitThenMark(stage, 0.1f));
  o.setActive(false);
  runFor(0.5f);
  EXPECT_EQ(stage, 1);
}

// A scene registered with a reentry check is entered again as it was built: the same objects,
// put back (place, name, activity, fields), what was made since gone, every component started
// again. One whose objects were destroyed meanwhile is built afresh.
TEST_F(EngineTest, ASceneLoadedAgainIsEnteredAsItWasBuilt) {
  struct Counter : eng::Component {
    int count = 7;
    void start() override { events.push_back("start " + std::to_string(count)); }
  };
  bool allow = true;
  int builds = 0;
  engine().scenes.registerScene(
      "again",
      [&builds](eng::Scene& s) {
        ++builds;
        auto& root = s.create("root");
        root.transform().setLocalPosition({1, 2, 3});
        root.addComponent<Counter>();
        s.create("kid", &root);
        auto& group = s.create("group").addComponent<eng::ui::ToggleGroup>();
        s.create("toggle").addComponent<eng::ui::Toggle>().setGroup(&group);
      },
      [&allow] { return allow; });
  eng::loadScene("again");
  step(2);
  eng::GameObject* root = eng::find("root");
  ASSERT_NE(root, nullptr);
  const std::uint64_t id = root->id();
  root->transform().setLocalPosition({9, 9, 9});
  root->getComponent<Counter>()->count = 40;
  eng::find("kid")->setName("renamed");
  root->child("renamed")->setActive(false);
  scene().create("made later", root).addComponent<Recorder>("later");
  root->addComponent<Plain>();
  step();
  events.clear();

  eng::loadScene("again");
  step(2);
  EXPECT_EQ(builds, 1);
  ASSERT_EQ(eng::find("root"), root);
  EXPECT_EQ(root->id(), id);
  EXPECT_EQ(root->transform().localPosition().x, 1);
  EXPECT_EQ(root->components().size(), 1u);
  ASSERT_NE(eng::find("kid"), nullptr);
  EXPECT_TRUE(eng::find("kid")->activeInHierarchy());
  EXPECT_EQ(eng::find("made later"), nullptr);
  // The frame that loads it still runs the scene as it is.
  EXPECT_EQ(events, (std::vector<std::string>{"later.update", "later.destroy", "start 7"}));
  auto* toggle = eng::find("toggle")->getComponent<eng::ui::Toggle>();
  EXPECT_EQ(toggle->group(), eng::find("group")->getComponent<eng::ui::ToggleGroup>());

  // Not where the check refuses, nor once an object of the build is gone (the copy kept of
  // the group must not reach the destroyed one as it goes).
  allow = false;
  eng::loadScene("again");
  step(2);
  EXPECT_EQ(builds, 2);
  allow = true;
  eng::destroy(*eng::find("group"));
  step();
  eng::loadScene("again");
  step(2);
  EXPECT_EQ(builds, 3);
}

TEST_F(EngineTest, SceneChangeKeepsOnlyKeptObjects) {
  events.clear();
  engine().scenes.registerScene(
      "next", [](eng::Scene& s) { s.create("fresh").addComponent<Recorder>("fresh"); });
  auto& kept = scene().create("Sound");
  scene().create("kid", &kept);
  scene().create("Board");
  eng::keepAcrossScenes(kept);
  eng::loadScene("next");
  EXPECT_NE(eng::find("Board"), nullptr);  // swaps at the end of the frame
  step();
  EXPECT_EQ(eng::find("Board"), nullptr);
  EXPECT_NE(eng::find("fresh"), nullptr);
  EXPECT_EQ(eng::find("Sound"), &kept);
  EXPECT_NE(kept.child("kid"), nullptr);
  EXPECT_EQ(engine().scene().name(), "next");
  // The new scene is not drawn until its components have started, one frame later.
  EXPECT_TRUE(engine().sceneUnstarted());
  EXPECT_TRUE(events.empty());
  step();
  EXPECT_FALSE(engine().sceneUnstarted());
  EXPECT_EQ(events.front(), "fresh.start");
  eng::loadScene("no such scene");
  EXPECT_TRUE(logged("scene not found"));
}

TEST_F(EngineTest, FindByNameTagAndChildPath) {
  auto& a = scene().create("points_1");
  a.setTag("point");
  auto& b = scene().create("points_2");
  b.setTag("point");
  auto& inner = scene().create("inner", &b);
  scene().create("leaf", &inner);
  EXPECT_EQ(eng::find("points_2"), &b);
  EXPECT_EQ(engine().findAllWithTag("point").size(), 2u);
  EXPECT_NE(b.child("inner/leaf"), nullptr);
  EXPECT_EQ(b.child("leaf"), nullptr);
  b.setName("renamed");
  EXPECT_EQ(eng::find("points_2"), nullptr);
  EXPECT_EQ(eng::find("renamed"), &b);
}

TEST_F(EngineTest, FindGivesTheFirstMadeOfANameThroughRenamesDestroysAndMoves) {
  // Names longer than a short string's own room and short ones, which change in place.
  const std::string lng = "a name longer than any short string";
  auto& l1 = scene().create(lng);
  auto& l2 = scene().create(lng);
  auto& l3 = scene().create(lng);
  auto& s1 = scene().create("s");
  auto& s2 = scene().create("s");
  EXPECT_EQ(eng::find(lng), &l1);
  l1.setName("other");
  EXPECT_EQ(eng::find(lng), &l2);
  EXPECT_EQ(eng::find("other"), &l1);
  l1.setName(lng);  // joins the name again, as the last made
  EXPECT_EQ(eng::find(lng), &l2);
  s1.setName("t");
  EXPECT_EQ(eng::find("s"), &s2);
  EXPECT_EQ(eng::find("t"), &s1);
  eng::destroy(l2);
  eng::destroy(s2);
  step();
  EXPECT_EQ(eng::find(lng), &l3);
  EXPECT_EQ(eng::find("s"), nullptr);
  eng::destroy(l3);
  step();
  EXPECT_EQ(eng::find(lng), &l1);
  // Moved to the kept objects: found there once no object of the scene has the name.
  auto& k1 = scene().create("kept");
  auto& k2 = scene().create("kept");
  eng::keepAcrossScenes(k1);
  EXPECT_EQ(eng::find("kept"), &k2);
  eng::destroy(k2);
  step();
  EXPECT_EQ(eng::find("kept"), &k1);
  eng::destroy(l1);
  eng::destroy(s1);
  eng::destroy(k1);
  step();
  for (const char* name : {lng.c_str(), "other", "t", "kept"}) EXPECT_EQ(eng::find(name), nullptr);
}

TEST(BlockPool, BlocksHoldTheirWholeSizeAndAreTakenAgainBySize) {
  for (std::size_t size : {1u, 15u, 16u, 17u, 100u, 472u, 1024u, 1025u, 4096u}) {
    SCOPED_TRACE(size);
    auto* a = static_cast<unsigned char*>(eng::BlockPool::take(size));
    auto* b = static_cast<unsigned char*>(eng::BlockPool::take(size));
    std::fill(a, a + size, 0xAA);
    std::fill(b, b + size, 0xBB);
    const std::size_t kept = eng::BlockPool::keptBlocks();
    eng::BlockPool::give(a, size);
    // Kept only up to the largest pooled size (and never under AddressSanitizer).
    const bool pooled = eng::BlockPool::keptBlocks() == kept + 1;
    auto* c = static_cast<unsigned char*>(eng::BlockPool::take(size));
    if (pooled) {
      EXPECT_EQ(c, a);
    }
    std::fill(c, c + size, 0xCC);
    EXPECT_TRUE(std::all_of(b, b + size, [](unsigned char x) { return x == 0xBB; }));
    eng::BlockPool::give(b, size);
    eng::BlockPool::give(c, size);
  }
}

TEST_F(EngineTest, TransformHierarchyConvertsBetweenLocalAndWorld) {
  auto& parent = scene().create("p");
  parent.transform().setLocalPosition({10, 0, 0});
  parent.transform().setLocalScale({2, 2, 2});
  parent.transform().setLocalEulerAngles({0, 0, 90});
  auto& kid = scene().create("k", &parent);
  kid.transform().setLocalPosition({1, 0, 0});
  const eng::Vec3 w = kid.transform().position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  kid.transform().setPosition({0, 0, 0});
  EXPECT_NEAR(kid.transform().localPosition().y, 5, 1e-5);
}

// Positions read without the world matrix must be the very values the matrix holds, and must
// follow a parent that moved, turned or was replaced since the last read.
TEST_F(EngineTest, WorldPositionMatchesTheWorldMatrixAcrossChanges) {
  auto& root = scene().create("root");
  auto& mid = scene().create("mid", &root);
  auto& leaf = scene().create("leaf", &mid);
  auto& other = scene().create("other");
  root.transform().setLocalPosition({3.3f, -1.7f, 0.25f});
  root.transform().setLocalEulerAngles({12.5f, -40, 77});
  mid.transform().setLocalPosition({0.1f, 2.9f, -4});
  mid.transform().setLocalScale({1.5f, 0.7f, 2.2f});
  mid.transform().setLocalEulerAngles({0, 0, 33.3f});
  leaf.transform().setLocalPosition({-0.37f, 0.91f, 1.13f});
  other.transform().setLocalEulerAngles({0, 90, 0});
  other.transform().setLocalPosition({5, 5, 5});
  auto matrixPosition = [](const eng::Transform& t) {
    const eng::Mat4& m = t.localToWorld();
    return eng::Vec3{m.m[0][3], m.m[1][3], m.m[2][3]};
  };
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    for (eng::GameObject* o : {&root, &mid, &leaf}) {
      const eng::Vec3 read = o->transform().position();  // before the matrix is built
      EXPECT_EQ(read, matrixPosition(o->transform()));
      EXPECT_EQ(o->transform().position(), read);  // and from the cached matrix
    }
  };
  check("first read");
  root.transform().setLocalEulerAngles({-5, 170, 2});
  check("root turned");
  mid.transform().setLocalPosition({7, -3, 0.5f});
  check("middle moved");
  mid.setParent(&other);
  check("middle re-parented");
}

TEST_F(EngineTest, RayCastReturnsEveryHitNearestFirstWithTags) {
  auto make = [&](const char* name, const char* tag, float z) -> eng::GameObject& {
    auto& o = scene().create(name);
    o.setTag(tag);
    o.transform().setLocalPosition({0, 0, z});
    o.addComponent<eng::BoxCollider>().size = {1, 1, 0.1f};
    return o;
  };
  make("far", "point", 5);
  make("near", "token", 1);
  auto& hidden = make("hidden", "point", 2);
  auto& aside = make("aside", "point", 0);
  aside.transform().setLocalPosition({3, 0, 0});
  hidden.setActive(false);
  auto hits = eng::physics().raycastAll({0, 0, -10}, {0, 0, 1});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].object->name(), "near");
  EXPECT_EQ(hits[0].object->tag(), "token");
  EXPECT_EQ(hits[1].object->name(), "far");
  EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(EngineTest, HitsAtEqualDistanceKeepTheOrderCollidersCameInAcrossRemovals) {
  std::vector<eng::GameObject*> boxes;
  auto make = [&](int i) {
    auto& o = scene().create("c" + std::to_string(i));
    o.addComponent<eng::BoxCollider>();
    boxes.push_back(&o);
  };
  for (int i = 0; i < 6; ++i) make(i);
  // Half of them and more go, which closes up the places they leave.
  for (int i : {1, 2, 3, 5}) eng::destroy(*boxes[size_t(i)]);
  step();
  make(6);
  std::vector<std::string> order;
  for (const auto& hit : eng::physics().raycastAll({0, 0, -10}, {0, 0, 1}))
    order.push_back(hit.object->name());
  EXPECT_EQ(order, (std::vector<std::string>{"c0", "c4", "c6"}));
}

TEST_F(EngineTest, RandomIsReproducibleForASeed) {
  eng::Random a(42), b(42);
  for (int i = 0; i < 100; ++i) {
    const int x = a.range(1, 7);
    EXPECT_EQ(x, b.range(1, 7));
    EXPECT_GE(x, 1);
    EXPECT_LE(x, 6);
  }
  EXPECT_EQ(a.range(5, 5), 5);
}

TEST_F(EngineTest, PlatformLanguageFromLocale) {
  EXPECT_EQ(eng::Platform::languageFromLocale("ru_RU.UTF-8"), "Russian");
  EXPECT_EQ(eng::Platform::languageFromLocale("de_DE.UTF-8"), "German");
  EXPECT_EQ(eng::Platform::languageFromLocale("C.UTF-8"), "Unknown");
  EXPECT_EQ(eng::Platform::languageFromLocale(""), "Unknown");
}

// The data and state folders from the environment; a data folder set later holds both.
TEST_F(EngineTest, PlatformFoldersFollowXdgThenHome) {
  const struct {
    const char *dataHome, *stateHome, *data, *state;
  } cases[] = {
      {"/x/data", "/x/state", "/x/data/velmora", "/x/state/velmora"},
      {"", "", "/h/.local/share/velmora", "/h/.local/state/velmora"},
      {nullptr, "/x/state", "/h/.local/share/velmora", "/x/state/velmora"},
  };
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  for (const char* var : {"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
    saved.emplace_back(
        var, std::getenv(var) ? std::optional<std::string>(std::getenv(var)) : std::nullopt);
  setenv("HOME", "/h", 1);
  for (const auto& c : cases) {
    for (auto [var, value] :
         {std::pair{"XDG_DATA_HOME", c.dataHome}, std::pair{"XDG_STATE_HOME", c.stateHome}})
      value ? setenv(var, value, 1) : unsetenv(var);
    eng::Platform p;
    EXPECT_EQ(p.dataPath(), c.data) << c.data;
    EXPECT_EQ(p.statePath(), c.state) << c.state;
    p.setDataPath("/d");
    EXPECT_EQ(p.statePath(), "/d");
  }
  for (const auto& [var, value] : saved) value ? setenv(var, value->c_str(), 1) : unsetenv(var);
}

TEST_F(EngineTest, ResourcePathsStayInsideTheResourceFolder) {
  EXPECT_TRUE(eng::Resources::safePath("Q73100001/game_xml_en"));
  EXPECT_FALSE(eng::Resources::safePath("../etc/passwd"));
  EXPECT_FALSE(eng::Resources::safePath("/etc/passwd"));
  EXPECT_FALSE(eng::Resources::safePath("a/../../b"));
  EXPECT_FALSE(eng::resources().text("../CMakeLists").has_value());
}

// A picture is decoded once, and again as soon as its file is replaced by another one.
TEST_F(EngineTest, PictureIsKeptUntilItsFileChanges) {
  namespace fs = std::filesystem;
  const fs::path ui = eng::defaultAssetsDir() / "Resources" / "ui";
  const fs::path root = dataDir / "pictures";
  fs::create_directories(root);
  fs::copy_file(ui / "trail_point.png", root / "pic.png");
  eng::Resources r;
  r.setRoot(root);
  const eng::TexturePtr first = r.texture("pic");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(r.texture("pic"), first);
  fs::copy_file(ui / "point_ring.png", root / "pic.png", fs::copy_options::overwrite_existing);
  const eng::TexturePtr second = r.texture("pic");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(r.texture("pic"), second);
}

TEST_F(EngineTest, DecodesStayWithinTheirLimitsAndShareABudget) {
  namespace fs = std::filesystem;
  const fs::path ui = eng::defaultAssetsDir() / "Resources" / "ui";
  const fs::path root = dataDir / "budget";
  fs::create_directories(root);
  fs::copy_file(ui / "trail_point.png", root / "a.png");
  fs::copy_file(ui / "trail_point.png", root / "b.png");
  eng::Resources r;
  r.setRoot(root);
  const eng::TexturePtr a = r.texture("a");
  ASSERT_NE(a, nullptr);
  const std::int64_t one = std::int64_t(a->width()) * a->height() * 4;

  std::string why;
  eng::DecodeLimits small;
  small.maxPictureSide = a->width() - 1;
  EXPECT_EQ(r.texture("b", small, &why), nullptr);
  EXPECT_NE(why.find("is larger than"), std::string::npos) << why;

  // Room for one and a half pictures: the kept one counts too, then nothing more fits.
  eng::DecodeBudget budget(one + one / 2);
  eng::DecodeLimits shared{.budget = &budget};
  EXPECT_EQ(r.texture("a", shared, &why), a);
  EXPECT_EQ(r.texture("b", shared, &why), nullptr);
  EXPECT_NE(why.find("budget"), std::string::npos) << why;
  EXPECT_EQ(budget.left(), one / 2);

  // A picture that fails to decode gives back what it took.
  std::ofstream(root / "c.png", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << "junk";
  budget.reset(one);
  EXPECT_EQ(r.texture("c", shared, &why), nullptr);
  EXPECT_EQ(why, "not a JPEG or PNG picture");
  EXPECT_EQ(budget.left(), one);

  // Sounds: the length and the decoded size are checked before decoding.
  const fs::path sounds = eng::defaultAssetsDir() / "Resources" / "Q73100002" / "sounds";
  fs::copy_file(sounds / "horn.wav", root / "horn.wav");
  const eng::ClipPtr horn = r.clip("horn");
  ASSERT_NE(horn, nullptr);
  eng::DecodeLimits brief;
  brief.maxSoundSeconds = horn->length() / 2;
  EXPECT_EQ(r.clip("horn", brief, &why), nullptr);
  EXPECT_NE(why.find("longer than"), std::string::npos) << why;
  const std::int64_t hornBytes = std::int64_t(horn->samples().size()) * 2;
  budget.reset(hornBytes - 1);
  EXPECT_EQ(r.clip("horn", shared, &why), nullptr);
  EXPECT_NE(why.find("budget"), std::string::npos) << why;
  budget.reset(hornBytes);
  EXPECT_NE(r.clip("horn", shared, &why), nullptr);
  EXPECT_EQ(budget.left(), 0);
}

// A PNG whose chunks run past its end is refused before the decoder reads past the data (a
// fuzzed 1.3 KB file whose picture data declared 1.2 GB held the decoder for half a minute).
TEST_F(EngineTest, PngWhoseChunksRunPastItsEndIsRefused) {
  const auto good =
      eng::readFile(eng::defaultAssetsDir() / "Resources" / "ui" / "trail_point.png").value();
  const std::string text(good.begin(), good.end());
  const size_t idat = text.find("IDAT") - 4, iend = text.find("IEND") - 4;
  ASSERT_LT(idat, iend);
  auto withLength = [&](std::uint32_t n) {
    std::vector<std::uint8_t> b = good;
    for (int k = 0; k < 4; ++k) b[idat + k] = std::uint8_t(n >> (24 - 8 * k));
    return b;
  };
  std::vector<std::uint8_t> trailing = good;
  trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool decodes;
  } cases[] = {
      {"whole", good, true},
      {"bytes after the end chunk", trailing, true},
      {"cut inside the picture data", {good.begin(), good.begin() + idat + 20}, false},
      {"cut before the end chunk", {good.begin(), good.begin() + iend}, false},
      {"picture data declaring 1.2 GB", withLength(0x474946e5), false},
      {"picture data declaring 2 GB", withLength(0x7fffffff), false},
  };
  for (const auto& c : cases) {
    std::string why;
    const eng::TexturePtr t = eng::Texture::decode(c.bytes, {}, &why);
    EXPECT_EQ(t != nullptr, c.decodes) << c.name << ": " << why;
    if (!c.decodes) {
      EXPECT_EQ(why, "damaged PNG: a chunk runs past the end of the file") << c.name;
    }
  }
}

TEST_F(EngineTest, AFolderOtherThanTheRootIsSearchedAlone) {
  namespace fs = std::filesystem;
  const fs::path game = dataDir / "games" / "G1", collection = dataDir / "collection";
  fs::create_directories(game);
  fs::create_directories(collection / "ui");
  std::ofstream(game / "doc.xml") << "game";
  std::ofstream(collection / "ui" / "label.txt") << "shared";
  eng::Resources r;
  r.setRoot(collection);
  EXPECT_EQ(r.textIn(game, "doc").value_or(""), "game");
  EXPECT_FALSE(r.textIn(game, "ui/label").has_value());
  EXPECT_FALSE(r.textIn(game, "../../collection/ui/label").has_value());
  EXPECT_EQ(r.text("ui/label").value_or(""), "shared");
}

TEST_F(EngineTest, LocatedNamesFollowFilesAddedRemovedAndRenamed) {
  namespace fs = std::filesystem;
  const fs::path root = dataDir / "res";
  fs::create_directories(root / "ui");
  eng::Resources r;
  r.setRoot(root);
  EXPECT_FALSE(r.locate("ui/a").has_value());
  std::ofstream(root / "ui" / "a.txt") << "text";
  EXPECT_EQ(r.locate("ui/a"), root / "ui" / "a.txt");  // added after a failed look-up
  std::ofstream(root / "ui" / "a.xml") << "<x/>";
  EXPECT_EQ(r.locate("ui/a"), root / "ui" / "a.xml");  // the earlier extension wins
  fs::remove(root / "ui" / "a.xml");
  fs::rename(root / "ui" / "a.txt", root / "ui" / "b.json");
  EXPECT_FALSE(r.locate("ui/a").has_value());
  EXPECT_EQ(r.text("ui/b").value_or(""), "text");
  fs::create_directories(root / "ui" / "c.png");  // a folder is no resource
  EXPECT_FALSE(r.locate("ui/c").has_value());
  EXPECT_FALSE(r.locate("missing/a").has_value());
}

namespace {

// Polls like the board input: sleeps until input after a frame with nothing to do.
struct Poller : eng::Component {
  std::string label;
  eng::Wake wakeOn;
  Poller(std::string l, eng::Wake w) : label(std::move(l)), wakeOn(w) {}
  void update() override {
    events.push_back(label + ".update");
    sleepUntil(wakeOn);
  }
};

// Activates another object in its own update.
struct Activator : eng::Component {
  eng::GameObject* target = nullptr;
  void update() override {
    events.push_back("activator.update");
    if (target) target->setActive(true);
  }
};

// What one run of a scene with delayed calls, timed waits and a tween saw, frame by frame.
struct Seen {
  std::vector<std::pair<std::uint64_t, double>> fired;  // frame and scaled time of each event
  std::uint64_t frames = 0;
  bool operator==(const Seen&) const = default;
};

eng::Routine waitAndNote(Seen& seen, float first, float second) {
  co_await eng::waitSeconds(first);
  seen.fired.push_back({eng::time().frameCount, eng::time().time});
  co_await eng::waitSeconds(second);
  seen.fired.push_back({eng::time().frameCount, eng::time().time});
}

}  // namespace

TEST_F(EngineTest, SleepingComponentsWakeOnTheirReasonInTheirOwnPlace) {
  scene().create("first").addComponent<Recorder>("first");
  scene().create("input").addComponent<Poller>("input", eng::Wake::Input);
  scene().create("shown").addComponent<Poller>("shown", eng::Wake::Activation);
  scene().create("last").addComponent<Recorder>("last");
  step();
  events.clear();
  step(2);
  EXPECT_EQ(events, (std::vector<std::string>{"first.update", "last.update", "first.update",
                                              "last.update"}));
  events.clear();
  eng::input().keysDown.push_back(eng::Key::Space);
  step();
  EXPECT_EQ(events, (std::vector<std::string>{"first.update", "input.update", "last.update"}));
  events.clear();
  auto& other = scene().create("other");
  step();
  other.setActive(false);
  events.clear();
  step();
  EXPECT_EQ(events, (std::vector<std::string>{"first.update", "shown.update", "last.update"}));
  // A moved pointer and a resized screen are input too.
  for (auto change : {+[] {
                        eng::input().pointer = {5, 5};
                      },
                      +[] { eng::platform().screenWidth = 1000; }}) {
    change();
    events.clear();
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"first.update", "input.update", "last.update"}))
        << "after a change of the screen or pointer";
  }
}

// Polls whether one object is shown.
struct Watcher : eng::Component {
  eng::GameObject* watched = nullptr;
  int updates = 0;
  void update() override {
    ++updates;
    sleepUntilActivationOf(*watched);
  }
};

TEST_F(EngineTest, ComponentWatchingOneObjectWakesOnlyForItAndItsParents) {
  auto& top = scene().create("top");
  auto& panel = scene().create("panel", &top);
  auto& inner = scene().create("inner", &panel);
  auto& other = scene().create("other");
  auto& otherChild = scene().create("otherChild", &other);
  auto& w = scene().create("watcher").addComponent<Watcher>();
  w.watched = &panel;
  step();
  ASSERT_EQ(w.updates, 1);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool wakes;
  };
  const Case cases[] = {
      {"another object hidden", [&] { other.setActive(false); }, false},
      {"another object's component disabled",
       [&] { other.addComponent<Recorder>("r").setEnabled(false); }, false},
      {"another object moved", [&] { otherChild.setParent(nullptr); }, false},
      {"a child of the object hidden", [&] { inner.setActive(false); }, false},
      {"the object hidden", [&] { panel.setActive(false); }, true},
      {"the object shown", [&] { panel.setActive(true); }, true},
      {"a parent hidden", [&] { top.setActive(false); }, true},
      {"a parent's component disabled", [&] { top.addComponent<Recorder>("t").setEnabled(false); },
       true},
      {"the object moved", [&] { panel.setParent(&other); }, true},
      {"the new parent shown", [&] { other.setActive(true); }, true},
  };
  for (const Case& c : cases) {
    step();
    const int before = w.updates;
    c.change();
    step();
    EXPECT_EQ(w.updates - before, c.wakes ? 1 : 0) << c.what;
  }
  // Destroyed, the object is looked at no more: the watcher is woken as it goes.
  step();
  const int before = w.updates;
  w.watched = &other;
  eng::destroy(panel);
  step(2);
  EXPECT_EQ(w.updates - before, 1);
  other.setActive(false);
  step();
  EXPECT_EQ(w.updates - before, 2);
}

TEST_F(EngineTest, ComponentActivatedDuringTheUpdatePassIsCalledWhereItStandsInTheOrder) {
  auto& before = scene().create("before");
  before.addComponent<Recorder>("before");
  auto& activator = scene().create("activator").addComponent<Activator>();
  auto& after = scene().create("after");
  after.addComponent<Recorder>("after");
  step();
  before.setActive(false);
  after.setActive(false);
  step();
  events.clear();
  // Both come back in the same pass; only the one after the activator runs this frame, as
  // it did when every component was looked at every frame.
  activator.target = &before;
  step();
  activator.target = &after;
  step();
  EXPECT_EQ(events, (std::vector<std::string>{"activator.update", "before.update",
                                              "activator.update", "after.update"}));
  events.clear();
  auto& r = *after.getComponent<Recorder>();
  r.setEnabled(false);
  step();
  r.setEnabled(true);
  step();
  EXPECT_EQ(events, (std::vector<std::string>{"before.update", "activator.update", "before.update",
                                              "activator.update", "after.update"}));
}

TEST_F(EngineTest, SteppingOverQuietFramesLandsEveryEventOnTheSameFrameAndTime) {
  auto play = [&](bool skip) {
    eng::Engine::reset();
    eng::Headless h;
    h.setSkipQuietFrames(skip);
    Seen seen;
    auto& c = eng::Engine::get().scene().create("o").addComponent<Plain>();
    auto note = [&seen] { seen.fired.push_back({eng::time().frameCount, eng::time().time}); };
    h.step();
    for (float delay : {0.f, 1.f / 60, 0.5f, 1.25f, 2.f, 7.3f}) c.invoke("d", delay, note);
    c.startRoutine(waitAndNote(seen, 0.75f, 1.1f));
    c.invoke("tween", 3.f, [&c, &seen] {
      eng::tween::move(c.gameObject(), {1, 0, 0}, 0.4f).onComplete([&c, &seen] {
        seen.fired.push_back({eng::time().frameCount, eng::time().time});
        // The next leg begins in the next frame, from where the first one left the object.
        eng::tween::move(c.gameObject(), {1, 2, 0}, 0.3f).onComplete([&c, &seen] {
          seen.fired.push_back({eng::time().frameCount, c.transform().position().y});
        });
      });
      eng::time().timeScale = 2.5f;
    });
    // In the middle of the tween: where its object stands.
    c.invoke("halfway", 3.3f, [&c, &seen] {
      seen.fired.push_back({eng::time().frameCount, c.transform().position().x});
    });
    // An animation with events and a follower of its pose, and a looping one beside it.
    auto& scene = eng::Engine::get().scene();
    auto& mover = scene.create("mover");
    auto& follower = scene.create("follower");
    auto& bobber = scene.create("bobber");
    auto& anim = mover.addComponent<eng::Animator>();
    auto& bob = bobber.addComponent<eng::Animator>();
    auto throwClip = std::make_shared<eng::AnimationClip>();
    throwClip->name = "throw";
    throwClip->length = 1.2f;
    throwClip->position.keys = {{0, {0, 0, 0}}, {0.6f, {3, 1, 0}}, {1.2f, {0, 2, 0}}};
    throwClip->events = {{0.4f, "mid"}, {1.2f, "end"}};
    anim.addClip(throwClip);
    auto bobClip = std::make_shared<eng::AnimationClip>();
    bobClip->name = "bob";
    bobClip->length = 0.5f;
    bobClip->loop = true;
    bobClip->position.keys = {{0, {0, 0, 0}}, {0.25f, {0, 1, 0}}, {0.5f, {0, 0, 0}}};
    bob.addClip(bobClip);
    anim.onPose = [&mover, &follower] {
      follower.transform().setLocalScale(mover.transform().localPosition());
    };
    anim.bindEvent("mid", [&mover, &seen] {
      seen.fired.push_back({eng::time().frameCount, mover.transform().localPosition().x});
    });
    anim.bindEvent("end", note);
    c.invoke("throw", 1.f, [&anim, &bob] {
      anim.play("throw");
      bob.play("bob");
    });
    // A run that ends in the middle of the animations leaves their poses as frames would.
    auto poses = [&] {
      seen.fired.push_back({eng::time().frameCount, follower.transform().localScale().y});
      seen.fired.push_back({eng::time().frameCount, bobber.transform().localPosition().y});
    };
    h.runFor(1.9f);
    poses();
    h.step(7);
    poses();
    h.runFor(2.1f);
    h.step(37);
    const bool ended = h.runUntil([&] { return seen.fired.size() > 99; }, 2.5f);
    EXPECT_FALSE(ended);
    seen.frames = eng::time().frameCount;
    seen.fired.push_back({0, eng::time().unscaledTime});
    return seen;
  };
  const Seen everyFrame = play(false);
  const Seen skipped = play(true);
  EXPECT_EQ(everyFrame.fired.size(), 18u);
  EXPECT_EQ(skipped, everyFrame);
}

namespace {
// A one-second clip `name` that slides its object from x = 0 to x = 1, with `events`.
void addSlide(eng::Animator& anim, const std::string& name,
              std::vector<eng::AnimationEvent> events) {
  auto clip = std::make_shared<eng::AnimationClip>();
  clip->name = name;
  clip->length = 1;
  clip->position.keys = {{0, {0, 0, 0}}, {1, {1, 0, 0}}};
  clip->events = std::move(events);
  anim.addClip(clip);
}
}  // namespace

// Frames whose clock or animation no longer moves (a zero time scale, an animation at speed
// 0) are stepped over up to the caller's limit, with nothing falling due on the way.
TEST_F(EngineTest, SteppingOverFramesInWhichNothingMovesEndsAtTheLimit) {
  auto& o = scene().create("o");
  auto& anim = o.addComponent<eng::Animator>();
  addSlide(anim, "slow", {{0.5f, "mid"}});
  bool fired = false;
  anim.bindEvent("mid", [&fired] { fired = true; });
  anim.play("slow");
  anim.speed = 0;
  eng::tween::move(o, {0, 5, 0}, 1.f);
  o.getComponent<eng::Animator>()->invoke("due", 0.5f, [&fired] { fired = true; });
  step(2);
  eng::time().timeScale = 0;
  const std::uint64_t frame = eng::time().frameCount;
  runFor(100);
  EXPECT_EQ(eng::time().frameCount, frame + 6000);
  EXPECT_FALSE(fired);
  EXPECT_TRUE(eng::tween::isTweening(o));
}

TEST_F(EngineTest, QuietOnlyWithNothingToStartCallOrMove) {
  auto& o = scene().create("o");
  auto& p = o.addComponent<Poller>("p", eng::Wake::Input);
  EXPECT_FALSE(engine().quiet());  // waiting to start
  step();
  EXPECT_TRUE(engine().quiet());
  p.wake();
  EXPECT_FALSE(engine().quiet());
  step();
  EXPECT_TRUE(engine().quiet());
  // Stepped over up to the frame in which a delayed call falls due.
  const std::uint64_t frame = eng::time().frameCount;
  p.invoke("later", 5.f / 60, [] {});
  // Asked first, nothing moves.
  double after = 0;
  EXPECT_EQ(engine().quietFramesAhead(1.f / 60, 100, 1e300, &after), 4u);
  EXPECT_EQ(eng::time().frameCount, frame);
  EXPECT_EQ(engine().quietFramesAhead(1.f / 60, 3, 1e300), 3u);
  EXPECT_EQ(engine().skipQuietFrames(1.f / 60, 100, 1e300), 4u);
  EXPECT_EQ(eng::time().time, after);
  EXPECT_EQ(eng::time().frameCount, frame + 4);
  EXPECT_EQ(engine().skipQuietFrames(1.f / 60, 100, 1e300), 0u);
  step();
  EXPECT_EQ(engine().skipQuietFrames(1.f / 60, 3, 1e300), 3u);
  // A tween that only moves its object may begin in a frame stepped over; one that tells
  // someone each frame may not, nor one whose object another tween moves before it begins.
  auto& other = scene().create("other");
  eng::tween::move(o, {1, 0, 0}, 0.1f);
  EXPECT_TRUE(engine().quiet());
  eng::tween::value(&other, 0, 1, 0.1f).onUpdate([](float) {});
  EXPECT_FALSE(engine().quiet());
  runFor(0.2f);
  EXPECT_TRUE(engine().quiet());
  auto& child = scene().create("child", &other);
  eng::tween::move(other, {2, 0, 0}, 0.5f);
  step();
  eng::tween::move(child, {0, 1, 0}, 0.5f);
  EXPECT_FALSE(engine().quiet());
  runFor(1);
  EXPECT_TRUE(engine().quiet());
  p.startRoutine([]() -> eng::Routine { co_await eng::nextFrame(); }());
  EXPECT_FALSE(engine().quiet());
  step();
  eng::input().primaryHeld = true;
  EXPECT_FALSE(engine().quiet());
}

// The frames a stepping clock need not look at one by one: every sum of them is below the
// limit, and they are all but the last few before it.
TEST(FramesSurelyBelow, EverySumCountedStaysBelowTheLimitAndFewAreLeft) {
  auto check = [](auto value, auto step, double limit, std::uint64_t most, std::uint64_t slack) {
    const std::uint64_t n = eng::framesSurelyBelow(value, step, limit, most);
    auto sum = value;
    for (std::uint64_t i = 0; i < n; ++i) sum += step;
    EXPECT_LT(double(sum), limit);
    // How many more adds stay below the limit (up to `most`).
    std::uint64_t more = 0;
    while (n + more < most && double(sum + step) < limit) {
      sum += step;
      ++more;
    }
    EXPECT_LE(more, slack);
  };
  const float frame = 1.f / 60;
  {
    SCOPED_TRACE("a tween's progress");
    check(0.f, frame, 0.5, UINT64_MAX, 3);
    check(0.3f, frame * 2.5f, 1.25, UINT64_MAX, 3);
    check(1000.f, frame, 1001.0, UINT64_MAX, 5);
    check(0.f, frame, 600.0, UINT64_MAX, 700);  // long: a wider margin
  }
  {
    SCOPED_TRACE("the clock");
    check(412.25, double(frame), 413.0, UINT64_MAX, 3);
    check(0.0, double(frame * 0.1f), 7200.0, UINT64_MAX, 3);
    check(3.0, double(frame), 1e300, 500, 0);
  }
  EXPECT_EQ(eng::framesSurelyBelow(1.f, frame, 0.5, 100), 0u);
  EXPECT_EQ(eng::framesSurelyBelow(0.f, 0.f, 0.5, 100), 0u);
  EXPECT_EQ(eng::framesSurelyBelow(0.f, frame, 0.5, 0), 0u);
}

// Adding a step n times in one go gives the very sum of the n rounded adds: across powers of
// two, at adds that fall half-way between two neighbours, with steps too small to move the sum,
// from zero and from below it, for the tweens' floats and the clock's doubles.
TEST(AddedUp, SameSumAsAddingOneByOne) {
  auto check = [](auto value, auto step, std::uint64_t n) {
    auto sum = value;
    for (std::uint64_t i = 0; i < n; ++i) sum += step;
    const auto fast = eng::addedUp(value, step, n);
    EXPECT_TRUE(fast == sum || (std::isnan(fast) && std::isnan(sum)))
        << std::hexfloat << value << " + " << step << " x " << n << ": " << fast << " instead of "
        << sum;
  };
  const float frame = 1.f / 60;
  const std::uint64_t counts[] = {0, 1, 2, 3, 59, 60, 61, 1000, 123457, 2000000};
  for (std::uint64_t n : counts) {
    SCOPED_TRACE(n);
    check(0.f, frame, n);
    check(0.25f, frame * 2.5f, n);
    check(-0.5f, frame, n);
    check(1000.f, frame, n);
    check(0x1p-5f, 0x1p-29f * 3, n);  // every add half-way at first
    check(1.f, 0x1p-24f, n);          // half a unit: rounds to even, stays put
    check(1.f, 0x1p-24f * 1.5f, n);   // just over half a unit
    check(7.f, 0x1p-30f, n);          // too small to move it
    check(3.f, 0.f, n);
    check(3.f, -frame, n);
    check(0.0, double(frame), n);
    check(412.25, double(frame), n);
    check(0.0, double(frame * 0.1f), n);
    check(1e15, 0.3, n);
    check(0x1p127f, 0x1p104f, n);  // up to the largest float and beyond
    check(0x1p1023, 0x1p1000, n);
  }
  check(std::numeric_limits<float>::infinity(), frame, 5);
  check(1.f, std::numeric_limits<float>::quiet_NaN(), 5);
  // Many values and steps, against the loop.
  eng::Random random;
  random.setSeed(7);
  for (int i = 0; i < 300; ++i) {
    const float value = random.range(0.f, 1.f) * std::ldexp(1.f, random.range(-8, 12));
    const float step = random.range(0.f, 1.f) * std::ldexp(1.f, random.range(-12, 2));
    check(value, step, std::uint64_t(random.range(0, 20000)));
    check(double(value), double(step), std::uint64_t(random.range(0, 20000)));
  }
}

// An event that calls nothing does not hold the headless clock: only bound events do.
TEST_F(EngineTest, AnimationGlidesOverEventsThatCallNothing) {
  auto& o = scene().create("o");
  auto& anim = o.addComponent<eng::Animator>();
  addSlide(anim, "throw", {{0.2f, "unbound"}, {0.4f, "empty"}, {0.6f, "called"}});
  anim.bindEvent("empty", nullptr);
  int called = 0;
  anim.bindEvent("called", [&called] { ++called; });
  anim.play("throw");
  const float dt = 1.f / 60;
  auto framesBefore = [dt](float stop) {
    std::uint64_t n = 0;
    for (float t = dt; t < stop; t += dt) ++n;
    return n;
  };
  // The frames before the one that reaches the called event glide, past the other two.
  EXPECT_EQ(anim.glideFrames(dt, 1000), framesBefore(0.6f));
  anim.bindEvent("called", nullptr);
  // Then only the end stops it.
  EXPECT_EQ(anim.glideFrames(dt, 1000), framesBefore(1.f));
  EXPECT_EQ(called, 0);
  // Bound again; then past the event, and back to the start: each time the stop is the one
  // ahead of where the clip stands.
  anim.bindEvent("called", [&called] { ++called; });
  EXPECT_EQ(anim.glideFrames(dt, 1000), framesBefore(0.6f));
  anim.advance(0.7f);
  EXPECT_EQ(called, 1);
  std::uint64_t toEnd = 0;
  for (float t = 0.7f + dt; t < 1.f; t += dt) ++toEnd;
  EXPECT_EQ(anim.glideFrames(dt, 1000), toEnd);
  anim.play("throw");
  EXPECT_EQ(anim.glideFrames(dt, 1000), framesBefore(0.6f));
}

// Tweens made by another's completion begin in frames stepped over, from where their objects
// stand: the same frames, times and poses as running every frame.
TEST_F(EngineTest, ChainedTweensBeginInSteppedOverFramesWhereEveryFrameWould) {
  auto play = [](bool skip) {
    eng::Engine::reset();
    eng::Headless h;
    h.setSkipQuietFrames(skip);
    Seen seen;
    auto& scene = eng::Engine::get().scene();
    auto& token = scene.create("token");
    auto& board = scene.create("board");
    auto& mark = scene.create("mark", &board);
    auto& c = token.addComponent<Plain>();
    auto note = [&seen, &token, &mark] {
      seen.fired.push_back({eng::time().frameCount, eng::time().time});
      seen.fired.push_back({0, token.transform().position().x + token.transform().position().y});
      seen.fired.push_back({0, mark.transform().position().x});
    };
    std::function<void(int)> leg = [&](int n) {
      if (n == 4) return;
      eng::tween::move(token, {float(n), float(n * n), 0}, 0.37f).onComplete([&, n] {
        note();
        leg(n + 1);
      });
    };
    h.step();
    c.invoke("go", 0.5f, [&] {
      leg(1);
      eng::tween::move(board, {4, 0, 0}, 1.3f);
      eng::tween::moveLocal(mark, {0, 0, 1}, 2.f);
    });
    for (float at : {0.9f, 1.2f, 1.7f, 2.6f}) c.invoke("look", at, note);
    h.runFor(3);
    seen.frames = eng::time().frameCount;
    return seen;
  };
  const Seen everyFrame = play(false);
  const Seen skipped = play(true);
  EXPECT_EQ(everyFrame.fired.size(), 21u);
  EXPECT_EQ(skipped, everyFrame);
}
