#include "content/load_game_xml.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/decode_pool.h"
#include "reader_fixture.h"

namespace {

std::vector<std::string> keys(const auto& dict) {
  std::vector<std::string> out;
  for (const auto& [k, v] : dict) out.push_back(k);
  return out;
}

}  // namespace

TEST_F(ReaderTest, ShippedGameLoadsEveryPartIntoTheStore) {
  Balance::nummove = "untouched";
  ASSERT_TRUE(loadAndWait("Q00000001"));
  EXPECT_TRUE(spy->failures.empty());
  EXPECT_TRUE(reader->onLoad_1 && reader->onLoad_2 && reader->onLoad_3 && reader->onLoad_4);
  EXPECT_EQ(Balance::GamePath, "Q00000001");

  // Inner text of the section's field; the root-level and wrong-case twins and a field
  // nested one level deeper are not read.
  EXPECT_EQ(Balance::gamename, "River Run & Co");
  EXPECT_EQ(Balance::author, "A. Author");
  EXPECT_EQ(Balance::authorlink, "https://example.org/author");
  EXPECT_EQ(Balance::dateload, "01.02.2026");
  EXPECT_EQ(Balance::description, "Three points along a river.");
  EXPECT_EQ(Balance::numpoints, 3);
  EXPECT_EQ(Balance::liderboard, "CgkI_river");
  EXPECT_EQ(Balance::structure, "1;0;9");
  EXPECT_EQ(Balance::pointpos, "0|0|0;1|0|0;2|0|0");
  EXPECT_EQ(Balance::quizresult, "0;1|2|3;0");
  EXPECT_EQ(Balance::carousel, "0|0;2|3;0|0");
  EXPECT_EQ(Balance::nummove, "untouched");

  EXPECT_EQ(Balance::transformSprite, (myTransform{{1, 2, 3}, {0, 0, 90}, {1.5f, 1.5f, 1.0f}}));
  EXPECT_EQ(Balance::transformGameGeneral, (myTransform{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}));

  // Keys drop the last four characters; the trailing ";" adds nothing; "photo.jpeg" keeps
  // its dot but is still found under its full name.
  EXPECT_EQ(keys(Balance::imagesDict), (std::vector<std::string>{"photo.", "pic1", "pic2"}));
  for (const auto& [key, picture] : Balance::imagesDict) EXPECT_TRUE(picture) << key;
  EXPECT_EQ(Balance::imagesDict["pic1"]->width(), 4);
  EXPECT_EQ(keys(Balance::soundDict), (std::vector<std::string>{"bell", "step"}));
  for (const auto& [key, clip] : Balance::soundDict) EXPECT_TRUE(clip) << key;

  // The board picture is the bottom 1200 rows of the 2048 x 2048 image.
  ASSERT_TRUE(Balance::mapSprite);
  EXPECT_EQ(Balance::mapSprite->width(), 2048);
  EXPECT_EQ(Balance::mapSprite->height(), 1200);
  EXPECT_EQ(Balance::mapSprite->at(0, 0)[2], 255);  // blue, no red above the cut
  EXPECT_EQ(Balance::mapSprite->at(0, 0)[0], 0);
  EXPECT_EQ(Balance::mapSprite->at(5, 1199)[1], 255);  // the green bottom row stays last
  ASSERT_TRUE(Balance::previewSprite);
  EXPECT_EQ(Balance::previewSprite->width(), 8);

  // Quiz: the header element is skipped, a "note" among answers too, and only groups 1..15
  // are filed.
  ASSERT_EQ(Balance::quizList.size(), 3u);
  EXPECT_EQ(Balance::quizList[0].quizanswers, (std::vector<std::string>{"Up", "Down"}));
  EXPECT_EQ(Balance::quizList[0].quizanswerwell, (std::vector<int>{1, 3}));
  EXPECT_EQ(Balance::quizList[0].quizanswertext,
            (std::vector<std::string>{"", "Right, downhill."}));
  EXPECT_EQ(Balance::quizList[0].quizanswertrue, 2);
  EXPECT_EQ(Balance::quizList[1].quiztype, "pic");
  EXPECT_EQ(Balance::qGroup_2, (std::vector<int>{0}));
  for (int g = 1; g <= 15; ++g) {
    if (g == 2) continue;
    EXPECT_TRUE(Balance::qGroups[size_t(g)]->empty()) << g;
  }
}

TEST_F(ReaderTest, LanguagePrefixPicksTheDocument) {
  Balance::prefix = "ru";
  ASSERT_TRUE(loadAndWait("Q00000001"));
  EXPECT_EQ(Balance::gamename, "Речной путь");
  EXPECT_EQ(Balance::description, "Три точки вдоль реки.");
}

TEST_F(ReaderTest, PicturesAndSoundsDecodeOnThePoolAndAreFiledOnTheNextFrame) {
  engine().resources = eng::Resources{};  // nothing decoded by an earlier test is kept
  useFixtureRoot();
  Balance::gamename = "earlier";
  reader->loadXMLResources("Q00000001");
  // Everything is requested at once and nothing is stored before the whole game is read.
  EXPECT_EQ(Balance::gamename, "earlier");
  EXPECT_TRUE(Balance::imagesDict.empty());
  EXPECT_FALSE(Balance::mapSprite);
  EXPECT_FALSE(reader->onLoad_1 || reader->onLoad_2 || reader->onLoad_3);
  // The headless clock's frames wait for the decodes started before them: one frame files all.
  step();
  EXPECT_TRUE(reader->onLoad_1 && reader->onLoad_2 && reader->onLoad_3);
  EXPECT_EQ(keys(Balance::imagesDict), (std::vector<std::string>{"photo.", "pic1", "pic2"}));
  EXPECT_EQ(keys(Balance::soundDict), (std::vector<std::string>{"bell", "step"}));
  EXPECT_EQ(Balance::mapSprite->height(), 1200);
}

TEST_F(ReaderTest, AGameLeftMidLoadDropsWhatItsDecodesBringBack) {
  engine().resources = eng::Resources{};
  useFixtureRoot();
  // As in a window, frames do not wait: the second game is read while the first decodes.
  eng::decodePool().setFramesWait(false);
  reader->loadXMLResources("Q00000001");
  reader->loadXMLResources("Q00000002");
  // The decodes take real time, which the simulated clock does not wait for.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((spy->ended == 0 || eng::decodePool().pending() > 0) &&
         std::chrono::steady_clock::now() < end) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  step(2);
  eng::decodePool().setFramesWait(true);
  ASSERT_EQ(eng::decodePool().pending(), 0u);
  EXPECT_EQ(spy->ended, 1);
  EXPECT_TRUE(Balance::imagesDict.empty());
  EXPECT_TRUE(Balance::soundDict.empty());
  ASSERT_TRUE(Balance::mapSprite);
  EXPECT_EQ(Balance::mapSprite->width(), 16);  // the second game's board
}

TEST_F(ReaderTest, LaterSectionWinsAndEmptyListsCompleteAtOnce) {
  Balance::carousel = "left by an earlier game";
  reader->loadXMLResources("Q00000002");
  // No pictures and no sounds: both lists are done before any frame has run.
  EXPECT_TRUE(reader->onLoad_2 && reader->onLoad_3);
  EXPECT_TRUE(Balance::imagesDict.empty());
  ASSERT_TRUE(runUntil([&] { return spy->ended > 0; }, 1.f));
  EXPECT_TRUE(Balance::soundDict.empty());

  EXPECT_EQ(Balance::gamename, "Second title");
  EXPECT_EQ(Balance::author, "First author");
  EXPECT_EQ(Balance::carousel, "");
  // Empty "mapsprite": every value 0, scale included. No "height": the whole picture.
  EXPECT_EQ(Balance::transformSprite, myTransform{});
  ASSERT_TRUE(Balance::mapSprite);
  EXPECT_EQ(Balance::mapSprite->width(), 16);
  EXPECT_EQ(Balance::mapSprite->height(), 8);
  EXPECT_FALSE(Balance::previewSprite);
}

TEST_F(ReaderTest, SecondGameReplacesTheFirstGamesQuizAndPictures) {
  ASSERT_TRUE(loadAndWait("Q00000001"));
  ASSERT_TRUE(loadAndWait("Q00000002"));
  ASSERT_EQ(Balance::quizList.size(), 1u);
  EXPECT_EQ(Balance::quizList[0].quizquest, "Yes or no?");
  EXPECT_EQ(Balance::qGroup_1, (std::vector<int>{0}));
  EXPECT_TRUE(Balance::qGroup_2.empty());
  EXPECT_TRUE(Balance::imagesDict.empty());
  EXPECT_EQ(Balance::GamePath, "Q00000002");
}

TEST_F(ReaderTest, EmptyQuiznameKeepsTheQuizOfTheEarlierGame) {
  ASSERT_TRUE(loadAndWait("Q00000001"));
  auto root = scratchRoot();
  write(root / "NOQUIZ/game_xml_en.xml",
        gameDocument("<gamename>No quiz</gamename><images/><sounds/><quizname/>"));
  ASSERT_TRUE(loadAndWait("NOQUIZ"));
  EXPECT_EQ(Balance::gamename, "No quiz");
  EXPECT_EQ(Balance::quizList.size(), 3u);
  EXPECT_EQ(Balance::qGroup_2, (std::vector<int>{0}));
}

TEST_F(ReaderTest, HeightCutsTheBoardPictureOnlyWhenItIsAPositiveNumber) {
  auto root = scratchRoot();
  const auto sprite = testing_support::fixture("content/Q00000001/game_sprite.png");
  struct Case {
    std::string height;
    int rows;
  };
  for (const Case& c : {Case{"", 2048}, Case{"0", 2048}, Case{"1200", 1200}, Case{"4000", 2048}}) {
    SCOPED_TRACE("height \"" + c.height + "\"");
    const std::string id = "H" + std::to_string(c.rows) + "_" + std::to_string(c.height.size());
    write(root / id / "game_xml_en.xml",
          gameDocument("<images/><sounds/><quizname/><height>" + c.height + "</height>"));
    std::filesystem::copy_file(sprite, root / id / "game_sprite.png",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(loadAndWait(id));
    ASSERT_TRUE(Balance::mapSprite);
    EXPECT_EQ(Balance::mapSprite->width(), 2048);
    EXPECT_EQ(Balance::mapSprite->height(), c.rows);
  }
}

TEST_F(ReaderTest, OddPictureNamesNeverStopTheLoading) {
  auto root = scratchRoot();
  write(root / "ODD/game_xml_en.xml",
        gameDocument("<images>.jpg;pic1.jpg;abc;pic1.png;pic1.jpg</images>"
                     "<sounds>step.wav;step.wav</sounds><quizname/>"));
  std::filesystem::copy(testing_support::fixture("content/Q00000001/images"), root / "ODD/images");
  std::filesystem::copy(testing_support::fixture("content/Q00000001/sounds"), root / "ODD/sounds");
  ASSERT_TRUE(loadAndWait("ODD"));
  // Names with nothing left for a key are skipped; a repeated key keeps one entry.
  EXPECT_EQ(keys(Balance::imagesDict), (std::vector<std::string>{"pic1"}));
  EXPECT_TRUE(Balance::imagesDict["pic1"]);
  EXPECT_EQ(keys(Balance::soundDict), (std::vector<std::string>{"step"}));
  EXPECT_TRUE(logged("\".jpg\" is too short for a key"));
  EXPECT_TRUE(logged("key \"pic1\" repeated"));
}

TEST_F(ReaderTest, MissingPictureOrSoundLeavesAnEmptyEntry) {
  auto root = scratchRoot();
  write(root / "GAPS/game_xml_en.xml",
        gameDocument("<images>nothing.jpg</images><sounds>silence.wav</sounds><quizname/>"));
  ASSERT_TRUE(loadAndWait("GAPS"));
  ASSERT_EQ(Balance::imagesDict.count("nothing"), 1u);
  EXPECT_FALSE(Balance::imagesDict["nothing"]);
  ASSERT_EQ(Balance::soundDict.count("silence"), 1u);
  EXPECT_FALSE(Balance::soundDict["silence"]);
  EXPECT_FALSE(Balance::mapSprite);
  EXPECT_TRUE(logged("picture not found: GAPS/images/nothing"));
  EXPECT_TRUE(logged("sound not found: GAPS/sounds/silence"));
}
