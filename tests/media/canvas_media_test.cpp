// Media events: countdowns, variant order, durations, picture window, skipping, hand-back.
#include "media/canvas_media.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/fishka.h"
#include "board/points_game.h"
#include "engine/audio/audio_source.h"
#include "engine/render/components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "scenes/game/parts.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

// Plays media events on a single board point through CanvasMedia and checks how long they last,
// what they show and how they end. A test fills the point's variant lists, calls setMedia and
// reads lastDuration at once; the event then ends when the scheduled endEvent fires, or earlier
// through resetMedia. Options, pictures and sounds come from the static Balance, while the pause
// counters and the next variant live on the point and carry over from visit to visit.
class CanvasMediaTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    buildMediaCanvases(scene());
    media = eng::find("CanvasMedia")->getComponent<CanvasMedia>();
    pointObj = &scene().create("points_5");
    pointObj->transform().setLocalPosition({3, 4, 0});
    point = &pointObj->addComponent<PointsGame>();
    point->myNumber = 5;
    Balance::imagesDict["wide"] = std::make_shared<eng::Texture>(200, 100);
    Balance::imagesDict["tall"] = std::make_shared<eng::Texture>(100, 200);
    Balance::soundDict["bird"] =
        std::make_shared<eng::AudioClip>(std::vector<std::int16_t>(12000, 100), 1, 8000);  // 1.5 s
    Balance::currentPlayer = 1;
    // The list is indexed by player number: player 1, the current one, is a person, and a 1 in
    // that place would keep media from playing.
    Balance::onAI = {0, 0, 1, 1, 1};
    step();
  }

  void setVariants(const std::string& kinds, const std::string& times, const std::string& pics = "",
                   const std::string& sounds = "", const std::string& texts = "") {
    // Each list holds one item per variant, separated by ^. All five are overwritten, so an
    // argument left out clears what an earlier call set; the pauses and currentMedia stay as they
    // were.
    point->mediaTypes = kinds;
    point->mediaTime = times;
    point->pics = pics;
    point->sounds = sounds;
    point->mediaText = texts;
  }

  // One visit: plays the media and lets the event run out. Returns its duration.
  float visit(Fishka* token = nullptr, bool onMove = false) {
    media->setMedia(pointObj, token, onMove);
    const float d = media->lastDuration();
    // A visit that plays nothing schedules no endEvent, so this returns at once with a duration of
    // 0. The 10 s limit is well above the longest visit made this way, 3.5 s.
    runUntil([&] { return !media->isInvoking("endEvent"); }, 10);
    return d;
  }

  CanvasMedia* media = nullptr;
  eng::GameObject* pointObj = nullptr;
  PointsGame* point = nullptr;
};

TEST_F(CanvasMediaTest, StartPauseAndRepeatPauseChooseTheVisitsThatPlay) {
  setVariants("3", "3", "wide");
  point->startPause = 2;
  point->repeatPause = 1;
  std::vector<bool> played;
  // A start pause of 2 silences visits 1 and 2, and visit 3 plays. The repeat pause of 1 then
  // skips one visit after each that played: 4 is silent, 5 plays, 6 is silent, 7 plays.
  for (int visitNo = 1; visitNo <= 7; ++visitNo) played.push_back(visit() > 0);
  EXPECT_EQ(played, (std::vector<bool>{false, false, true, false, true, false, true}));
}

TEST_F(CanvasMediaTest, ComputerVisitsCountDownButNeverPlay) {
  setVariants("3", "3", "wide");
  point->startPause = 2;
  Balance::onAI[1] = 1;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(visit(), 0);
  // Three computer visits took the counter from 2 through 1 and 0 to -1 without playing, so the
  // person's first visit afterwards plays straight away.
  EXPECT_EQ(point->startPause, -1);
  Balance::onAI[1] = 0;
  EXPECT_EQ(visit(), 3);
}

TEST_F(CanvasMediaTest, VariantsPlayInTurnOrAtRandom) {
  // Kind 1 events last only half a second, which keeps many visits cheap. After the last variant
  // the turn wraps round to variant 0.
  setVariants("1^1", "0^0");
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) {
    visit();
    order.push_back(media->lastVariant());
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 0, 1, 0}));

  setVariants("1^1^1", "0^0^0");
  point->setRandom = 1;
  std::set<int> seen;
  // With even draws, the chance that 40 visits miss one of the three variants is about 3 in ten
  // million, so the check on the set is practically stable.
  for (int i = 0; i < 40; ++i) {
    visit();
    ASSERT_GE(media->lastVariant(), 0);
    ASSERT_LE(media->lastVariant(), 2);
    seen.insert(media->lastVariant());
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CanvasMediaTest, DurationsOfTheKindsAndOptions) {
  // Expected lengths in seconds. Kind 1 is fixed at 0.5; for the others a readable time above 0
  // wins, then the sound's length, then the minimum of 2. With pictures and titles both off the
  // event shrinks to 0.5, but titles alone keep the full time.
  struct Case {
    const char* what;
    std::string kinds, times, pics, sounds;
    bool pictures, titles;
    float expected;
  } cases[] = {
      {"kind 1 ignores the time", "1", "0", "", "bird", true, true, 0.5f},
      {"no time, no sound: the minimum", "3", "0", "wide", "", true, true, 2},
      {"time 0 with a sound: its length", "3", "0", "wide", "bird", true, true, 1.5f},
      {"a given time", "4", "3.5", "tall", "bird", true, true, 3.5f},
      {"unreadable time: the minimum", "3", "soon", "wide", "", true, true, 2},
      {"missing time item: the minimum", "3^3", "3", "wide^wide", "", true, true, 3},
      {"unknown picture still lasts", "3", "3", "nothere", "", true, true, 3},
      {"pictures and titles off", "3", "3", "wide", "", false, false, 0.5f},
      {"pictures off, titles on", "3", "3", "wide", "", false, true, 3},
      {"no media", "", "", "", "", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setVariants(c.kinds, c.times, c.pics, c.sounds);
    // Each visit moves the point on to its next variant, so the index is set back for the case to
    // read the first item of its lists.
    point->currentMedia = 0;
    Balance::optOnMediaPicture = c.pictures;
    Balance::optOnTitres = c.titles;
    EXPECT_FLOAT_EQ(visit(), c.expected);
  }
  // The second variant of "3^3" has no time at all.
  setVariants("3^3", "3", "wide^wide");
  Balance::optOnMediaPicture = true;
  // Starts at the second variant, for which the time list "3" has no item, so the minimum applies.
  point->currentMedia = 1;
  EXPECT_FLOAT_EQ(visit(), 2);
  // However long a duration says, an event ends within a minute.
  setVariants("3", "1e30", "wide");
  point->currentMedia = 0;
  // Called without visit(), because the duration is known at once and the minute need not be
  // waited out.
  media->setMedia(pointObj, nullptr, false);
  EXPECT_FLOAT_EQ(media->lastDuration(), 60);
  EXPECT_TRUE(logged("cut to 60 s"));
}

TEST_F(CanvasMediaTest, KindOneSoundPlaysOnAfterTheEvent) {
  setVariants("1", "0", "", "bird", "Birds are singing");
  auto* audio = media->gameObject().getComponent<eng::AudioSource>();
  auto* title = eng::find("CanvasText")->getComponent<eng::ui::Canvas>();
  media->setMedia(pointObj, nullptr, false);
  EXPECT_TRUE(title->enabled());
  EXPECT_EQ(eng::find("myText")->getComponent<eng::ui::Text>()->text, "Birds are singing");
  // The event is over after 0.5 s, although the clip itself is 1.5 s long; the title goes with the
  // event, not with the sound.
  runFor(0.55f);
  EXPECT_FALSE(media->isInvoking("endEvent"));
  EXPECT_FALSE(title->enabled());
  ASSERT_EQ(audio->history().size(), 1u);
  EXPECT_EQ(audio->history()[0], Balance::soundDict["bird"]);

  // Sounds off: nothing is put on the source.
  Balance::optOnMediaSound = false;
  visit();
  // The single entry is still the one from the first visit.
  EXPECT_EQ(audio->history().size(), 1u);
}

TEST_F(CanvasMediaTest, PictureWindowGrowsAlongTheLongerSide) {
  // The window starts at 400 x 300 and the side along the picture's longer edge is multiplied by
  // the picture's ratio: 2:1 gives 800 x 300 and 1:2 gives 400 x 600. For 1:4 the 400 x 1200
  // result is reduced as a whole to 342 x 1026, which keeps its proportions.
  media->sizePicFirst = {400, 300};
  struct Case {
    const char* pic;
    eng::Vec2 size;
  } cases[] = {{"wide", {800, 300}},
               {"tall", {400, 600}},
               // 1:4 would be 1200 tall: scaled down to 95% of the 1080 screen height.
               {"narrow", {0.95f * 1080 * 400 / 1200, 0.95f * 1080}}};
  Balance::imagesDict["narrow"] = std::make_shared<eng::Texture>(50, 200);
  for (const Case& c : cases) {
    media->windowPicture(Balance::imagesDict[c.pic]);
    const eng::Vec2 size = eng::ui::rectOf(*media->mediapic).size();
    EXPECT_NEAR(size.x, c.size.x, 1e-3) << c.pic;
    EXPECT_NEAR(size.y, c.size.y, 1e-3) << c.pic;
    EXPECT_TRUE(media->mediapic->activeSelf());
    EXPECT_TRUE(media->showing());
  }
  media->endEvent();
  EXPECT_FALSE(media->showing());
  EXPECT_FALSE(media->mediapic->activeSelf());
}

TEST_F(CanvasMediaTest, LiveViewCentresOnThePointOrTheJumpDestination) {
  auto& dest = scene().create("points_9");
  dest.transform().setLocalPosition({-6, 2, 0});
  auto& tokenObj = scene().create("fishka10");
  auto& token = tokenObj.addComponent<Fishka>();
  token.myNumber = 1;
  token.moveObjectNew = &dest;
  step();
  Balance::scaleGeneralcurrent = 1.75f;
  auto* cam = media->zoomCamera->getComponent<eng::Camera>();
  // Only x and y follow the target; the camera must keep its own depth, so that is read once
  // before the cases.
  const float depth = media->zoomCamera->transform().position().z;

  // The view goes to the token's destination only when firstEnd is "1" and the token is on the
  // move; otherwise it stays on the point.
  struct Case {
    std::string firstEnd;
    bool onMove;
    eng::Vec3 at;
  } cases[] = {{"0", true, {3, 4, depth}},
               {"1", true, {-6, 2, depth}},
               {"1", false, {3, 4, depth}}};  // no jump: the token stands on the point
  for (const Case& c : cases) {
    setVariants("2", "1");
    point->firstEnd = c.firstEnd;
    media->setMedia(pointObj, &token, c.onMove);
    EXPECT_EQ(media->zoomCamera->transform().position(), c.at);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1.75f);
    EXPECT_TRUE(cam->enabled());
    EXPECT_TRUE(media->mediaraw->gameObject().activeSelf());
    // The scheduled end is removed before ending by hand, so the same event cannot end a second
    // time later.
    media->cancelInvoke("endEvent");
    media->endEvent();
    EXPECT_FALSE(cam->enabled());
    // The token's follow-up was scheduled; this test is about the view only.
    EXPECT_TRUE(token.isInvoking(c.onMove ? "posEvents" : "endHod"));
    // Without this, a follow-up left over from one case would satisfy the isInvoking check of the
    // next.
    token.cancelInvoke();
  }
}

TEST_F(CanvasMediaTest, SkippingEndsTheEventOnceWhenAllowed) {
  auto& tokenObj = scene().create("fishka10");
  auto& token = tokenObj.addComponent<Fishka>();
  token.myNumber = 1;
  Balance::currentPos[1] = 5;
  Balance::numpointsEnd = 40;
  step();
  setVariants("3", "5", "wide");

  Balance::optOnCancelMedia = false;
  media->setMedia(pointObj, &token, false);
  media->resetMedia();
  EXPECT_TRUE(media->isInvoking("endEvent"));
  EXPECT_TRUE(media->showing());
  // Drops the first event's end, which would otherwise hand the turn back too and spoil the count
  // in numHod below.
  media->cancelInvoke("endEvent");

  Balance::optOnCancelMedia = true;
  Balance::numHod = 0;
  media->setMedia(pointObj, &token, false);
  runFor(0.5f);
  // Half a second into a 5 s event, the skip removes the scheduled end and closes the window in
  // the same call.
  media->resetMedia();
  EXPECT_FALSE(media->isInvoking("endEvent"));
  EXPECT_FALSE(media->showing());
  // The token's end of turn runs in the frames after the skip, so numHod is read only after two
  // steps.
  step(2);
  EXPECT_EQ(Balance::numHod, 1);  // the token ended its turn at once
  // A late second tap does not end the turn again.
  media->resetMedia();
  step(2);
  EXPECT_EQ(Balance::numHod, 1);
}

}  // namespace
