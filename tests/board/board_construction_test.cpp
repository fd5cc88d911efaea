// Board construction from the board strings and the layout of tokens on a point.
#include <gtest/gtest.h>

#include <functional>

#include "board/points_game.h"
#include "board/set_resources.h"
#include "engine/core/physics.h"
#include "engine/core/tween.h"
#include "engine/render/components.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

// Fixture for building a board from the strings in Balance. A test calls plainBoard, changes
// single entries, then calls builder().createPoints(), and reads the result through point(n). The
// strings have to be in place before createPoints, which reads them.
class BoardConstruction : public testing_support::HeadlessTest {
 protected:
  // A board of n plain points whose last is final; tests change entries afterwards.
  void plainBoard(int n) {
    Balance::numpoints = n;
    auto repeat = [n](const std::string& entry) {
      std::string s;
      for (int i = 0; i < n; ++i) s += entry + ";";
      return s;
    };
    Balance::structure = repeat("0");
    // The text ends in "0;", so the last type stands two characters from the end: for n = 3,
    // "0;0;0;" becomes "0;0;9;".
    Balance::structure.replace(Balance::structure.size() - 2, 1, "9");
    Balance::eventsmove = repeat("0");
    Balance::typemove = repeat("0");
    // Eleven fields split by "|", with mostly different values so that a mixed-up field shows: the
    // third is expected in startPause, the fourth in repeatPause, the fifth in setRandom.
    Balance::eventsmedia = repeat("0|0|2|3|1|pic|snd|3|2.5|Title|0");
    Balance::pointpos = repeat("0|0");
    Balance::sizezone = repeat("1|1");
    Balance::quiztype = repeat("0");
    Balance::quizresult = repeat("0");
    Balance::carousel = "";
  }
  // Every call makes new scene objects and a new component, so a test that builds twice does not
  // reuse the first builder.
  SetResources& builder() {
    auto& obj = scene().create("GameLogic");
    auto& root = scene().create("points");
    auto& b = obj.addComponent<SetResources>();
    b.root = &root;
    b.prefab = [](eng::Scene& s, eng::GameObject* parent) -> eng::GameObject& {
      auto& p = s.create("point", parent);
      // The tag is how the rebuild test finds the points it has to destroy.
      p.setTag("points");
      p.addComponent<eng::BoxCollider>();
      p.addComponent<PointsGame>();
      return p;
    };
    return b;
  }
  // Numbers start at 1. Slot 0 of the list is null, and a number past the end throws from at().
  PointsGame& point(int n) { return *Balance::generalList.at(n)->getComponent<PointsGame>(); }
};

TEST_F(BoardConstruction, PointsGetNamesNumbersAndTheirEntries) {
  plainBoard(3);
  Balance::structure = "0;9;9;";
  Balance::typemove = "0;w3;0;";
  Balance::pointpos = "0|0;1.5|-2;3|0;";
  Balance::sizezone = "1|1;0.4|0.4;1|1;";
  Balance::eventsmove = "0;3;0;";
  ASSERT_TRUE(builder().createPoints());
  // Three points and the empty slot 0, which makes a point's number its index.
  ASSERT_EQ(Balance::generalList.size(), 4u);
  EXPECT_EQ(Balance::generalList[0], nullptr);
  for (int p = 1; p <= 3; ++p) {
    ASSERT_EQ(eng::find("points_" + std::to_string(p)), Balance::generalList[p]);
    EXPECT_EQ(point(p).myNumber, p);
  }
  EXPECT_EQ(Balance::numpointsEnd, 3);  // the higher of two final points
  // The two numbers are x and y; z stays 0 for the position and 1 for the scale.
  EXPECT_EQ(point(2).transform().localPosition(), (eng::Vec3{1.5f, -2, 0}));
  EXPECT_EQ(point(2).transform().localScale(), (eng::Vec3{0.4f, 0.4f, 1}));
  EXPECT_EQ(point(2).myTypemove, "w3");
  EXPECT_EQ(point(1).myTypemove, "0");
  EXPECT_EQ(point(2).myNumberTo, 3);
  const PointsGame& m = point(2);
  EXPECT_EQ(m.startPause, 2);
  EXPECT_EQ(m.repeatPause, 3);
  EXPECT_EQ(m.setRandom, 1);
  EXPECT_EQ(m.pics, "pic");
  EXPECT_EQ(m.sounds, "snd");
  EXPECT_EQ(m.mediaTypes, "3");
  EXPECT_EQ(m.mediaTime, "2.5");
  EXPECT_EQ(m.mediaText, "Title");
  EXPECT_EQ(m.firstEnd, "0");
}

TEST_F(BoardConstruction, CarouselBoundsComeFromTheCarouselEntryOfTypeSevenPoints) {
  plainBoard(6);
  Balance::structure = "0;7;0;7;0;9;";
  Balance::carousel = "3|5;3|5;0;;0;0;";
  ASSERT_TRUE(builder().createPoints());
  // Point 1 has the entry "3|5" too, but its type is 0, so the bounds stay 0.
  EXPECT_EQ(point(1).carouselPoint_1, 0);  // not a carousel entry
  EXPECT_EQ(point(2).carouselPoint_1, 3);
  EXPECT_EQ(point(2).carouselPoint_2, 5);
  EXPECT_EQ(point(4).carouselPoint_1, 0);  // entry without bounds
}

TEST_F(BoardConstruction, FaultyBoardStringsAreRefusedWithoutAHalfBuiltBoard) {
  struct Case {
    const char* name;
    std::string* field;
    std::string value;
  };
  // Each case spoils one string of an otherwise valid three-point board, so the refusal can only
  // come from that string.
  const Case cases[] = {
      {"no final point", &Balance::structure, "0;0;0;"},
      {"fewer entries than points", &Balance::eventsmove, "0;0"},
      {"a type that is not a number", &Balance::structure, "0;x;9;"},
      {"a media entry of ten fields", &Balance::eventsmedia,
       "0|0|0|0|0||||||;0|0|0|0|0|||||;0|0|0|0|0||||||;"},
      {"a position that is not two numbers", &Balance::pointpos, "0|0;1;0|0;"},
      {"a zone that is not a number", &Balance::sizezone, "1|1;1|1;a|1;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restarting the fixture by hand gives each case a clean scene and log. The framework's own
    // TearDown then closes the last SetUp.
    TearDown();
    SetUp();
    plainBoard(3);
    *c.field = c.value;
    SetResources& b = builder();
    EXPECT_FALSE(b.createPoints());
    EXPECT_FALSE(b.onLoadData);
    EXPECT_FALSE(b.loadError.empty());
    // Only the empty slot 0 is left, so no point was entered before the fault was found.
    EXPECT_EQ(Balance::generalList.size(), 1u);
    EXPECT_EQ(eng::find("points_1"), nullptr);
    EXPECT_TRUE(logged("board refused"));
  }
}

// Every game of a session reads the same strings; a change to any of them is read anew.
TEST_F(BoardConstruction, BoardIsReadAgainOnlyWhenItsStringsChange) {
  plainBoard(3);
  Balance::pointpos = "0|0;1|2;0|0;";
  ASSERT_TRUE(builder().createPoints());
  EXPECT_EQ(point(2).transform().localPosition(), (eng::Vec3{1, 2, 0}));
  struct Step {
    const char* what;
    std::function<void()> change;
    bool builds;
    eng::Vec3 second;
  };
  // The steps build on each other. The second swaps "1|2" for "3|4", which a comparison of lengths
  // alone would miss. The repeated fault must be refused again, and the last step still expects
  // {3, 4, 0} because the positions from the second step are still set.
  const Step steps[] = {
      {"the same strings again", [] {}, true, {1, 2, 0}},
      {"a position of the same length",
       [] { Balance::pointpos = "0|0;3|4;0|0;"; },
       true,
       {3, 4, 0}},
      {"a fault", [] { Balance::structure = "0;0;0;"; }, false, {}},
      {"the same fault again", [] {}, false, {}},
      {"the fault mended", [] { Balance::structure = "0;0;9;"; }, true, {3, 4, 0}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The last build's points are destroyed and a step is run before the strings change, so the
    // builds do not pile up in the scene.
    for (auto* p : eng::engine().findAllWithTag("points")) eng::destroy(*p);
    step();
    s.change();
    // The builder is new in each step, so anything remembered from an earlier reading has to live
    // outside the component.
    ASSERT_EQ(builder().createPoints(), s.builds);
    if (s.builds) {
      EXPECT_EQ(point(2).transform().localPosition(), s.second);
    }
  }
}

TEST_F(BoardConstruction, APointCountFarAboveTheEntriesIsRefusedBeforeAnythingIsMade) {
  plainBoard(3);
  Balance::numpoints = 4000;  // within the limit on points; the board strings hold 3 entries
  SetResources& b = builder();
  EXPECT_FALSE(b.createPoints());
  // The message shows that the missing entries caused the refusal, not the size of the count.
  EXPECT_NE(b.loadError.find("fewer entries"), std::string::npos) << b.loadError;
  EXPECT_EQ(Balance::generalList.size(), 1u);
}

TEST_F(BoardConstruction, BoardPictureIsPlacedAndTheShadowCoversIt) {
  auto& general = scene().create("GameGeneral");
  auto& map = scene().create("mapSprite", &general).addComponent<eng::SpriteRenderer>();
  auto& shadow = scene().create("MapShadow", &general).addComponent<eng::SpriteRenderer>();
  shadow.sprite = std::make_shared<eng::Texture>(256, 256);
  Balance::mapSprite = std::make_shared<eng::Texture>(2000, 1000);
  Balance::transformSprite = {{1, 2, 0}, {0, 0, 90}, {2, 2, 1}};
  Balance::transformGameGeneral = {{0, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 1}};
  SetResources& b = builder();
  // The builder works on the objects it is handed, so all three are set before ApplyResources.
  b.gameMap = &general;
  b.mapSprite = &map;
  b.shadowMask = &shadow;
  b.ApplyResources();
  EXPECT_EQ(map.sprite, Balance::mapSprite);
  EXPECT_EQ(map.gameObject().transform().localPosition(), (eng::Vec3{1, 2, 0}));
  EXPECT_EQ(map.gameObject().transform().localScale(), (eng::Vec3{2, 2, 1}));
  EXPECT_EQ(general.transform().localScale(), (eng::Vec3{0.5f, 0.5f, 1}));
  // The picture stands turned: its box is 20 wide and 40 high against a shadow of 2.56.
  const eng::Vec3 s = shadow.gameObject().transform().localScale();
  // At 100 pixels a unit the picture is 20 by 10, doubled by its scale to 40 by 20, and the turn
  // of 90 degrees swaps the sides. The shadow's scale is side over 2.56 plus 0.08: about 7.89 and
  // 15.71. The parent's scale of 0.5 does not enter, as the shadow is its child.
  EXPECT_NEAR(s.x, 20 / 2.56f + 0.08f, 1e-3f);
  EXPECT_NEAR(s.y, 40 / 2.56f + 0.08f, 1e-3f);
}

TEST_F(BoardConstruction, TokensAreLaidOutAroundThePoint) {
  Balance::scaleGeneralcurrent = 1;
  auto& obj = scene().create("points_1");
  obj.transform().setPosition({2, 1, 0});
  auto& p = obj.addComponent<PointsGame>();
  eng::GameObject* t[3] = {&scene().create("a"), &scene().create("b"), &scene().create("c")};
  // The offset expected between the point's centre and a token along each axis.
  const float a = 0.18f;
  auto at = [](eng::GameObject* o) { return o->transform().position(); };
  auto near = [](eng::Vec3 x, eng::Vec3 y) { return eng::distance(x, y) < 1e-4f; };

  p.addPg(t[0]);
  p.addPg(t[1]);
  p.addPg(t[0]);  // already there: nothing changes
  EXPECT_EQ(p.pgList.size(), 2u);
  p.addPg(t[2]);
  // Gives the tokens time to reach their places before the positions are read.
  runFor(0.5f);
  // With three tokens around (2, 1) the first lands at (2.18, 1.18), the second at (2, 0.82) and
  // the third at (1.82, 1.18), in the order they were added.
  EXPECT_TRUE(near(at(t[0]), {2 + a, 1 + a, 0}));
  EXPECT_TRUE(near(at(t[1]), {2, 1 - a, 0}));
  EXPECT_TRUE(near(at(t[2]), {2 - a, 1 + a, 0}));

  // Removing a token that is not there lays the others out again.
  p.removePg(t[2]);
  // The token is pushed far away by hand, so it can only be back in place if the call below lays
  // out the tokens anew.
  t[0]->transform().setPosition({9, 9, 0});
  p.removePg(&scene().create("stranger"));
  runFor(0.5f);
  EXPECT_EQ(p.pgList.size(), 2u);
  EXPECT_TRUE(near(at(t[0]), {2 + a, 1 + a, 0}));
  // Two tokens stand on a diagonal, so the second moves from below the centre to (1.82, 0.82).
  EXPECT_TRUE(near(at(t[1]), {2 - a, 1 - a, 0}));
}

}  // namespace
