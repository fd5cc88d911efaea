// Every game of the shipped catalogue loads completely in both languages, and everything its
// board strings and quiz name can be found.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/xml_text.h"
#include "reader_fixture.h"

namespace {

// The board strings and key sets of one loaded game, for comparing the two languages.
struct LoadedGame {
  // Keyed by the name that is printed when the two languages differ.
  std::map<std::string, std::string> strings;
  std::set<std::string> pictures, sounds;
};

// Returns the game ids in catalogue order, repeats included. A catalogue that is missing or does
// not parse gives an empty list, which the test turns into a failure for English.
std::vector<std::string> catalogueGames(const std::string& prefix) {
  std::vector<std::string> ids;
  auto text = eng::resources().text("myList_xml_" + prefix);
  if (!text) return ids;
  pugi::xml_document doc;
  if (!doc.load_string(text->c_str())) return ids;
  for (pugi::xml_node block : doc.document_element().children()) {
    std::vector<std::string> games;  // a later "blockgames" replaces an earlier one
    for (pugi::xml_node list : block.children("blockgames")) {
      games.clear();
      for (pugi::xml_node game : list.children("game")) games.push_back(content::innerText(game));
    }
    ids.insert(ids.end(), games.begin(), games.end());
  }
  return ids;
}

// "eventsmedia" without the title field, which is the one translated part.
std::string mediaWithoutTitles(const std::string& media) {
  // Field 9 is emptied but its separators stay, so a differing number of fields still shows up in
  // the comparison. Each entry gets a closing semicolon, in both languages alike.
  std::string out;
  for (const std::string& entry : content::split(media, ';')) {
    auto fields = content::split(entry, '|');
    if (fields.size() > 9) fields[9].clear();
    for (size_t i = 0; i < fields.size(); ++i) out += (i ? "|" : "") + fields[i];
    out += ";";
  }
  return out;
}

class ShippedCollection : public ReaderTest {
 protected:
  // The base class points the resources at the test fixtures, so the switch to the shipped assets
  // has to come after it.
  void SetUp() override {
    ReaderTest::SetUp();
    engine().resources.setRoot(eng::defaultAssetsDir() / "Resources");
  }

  // Loads one game and checks that everything it names is there.
  LoadedGame loadAndCheck(const std::string& id) {
    LoadedGame game;
    // loadAndWait stops waiting as soon as the failure list is not empty, so an entry left from an
    // earlier game would end this wait at once.
    spy->failures.clear();
    // The checks here are EXPECT_ and not ASSERT_, since a fatal assertion needs a function that
    // returns void. The later checks therefore run even when the load has failed.
    EXPECT_TRUE(loadAndWait(id)) << "last log line: "
                                 << (eng::Log::captured().empty() ? ""
                                                                  : eng::Log::captured().back());
    EXPECT_TRUE(spy->failures.empty());
    EXPECT_TRUE(Balance::mapSprite) << "board picture";
    EXPECT_TRUE(Balance::previewSprite) << "preview picture";
    EXPECT_GT(Balance::numpoints, 0);

    for (const auto& [key, picture] : Balance::imagesDict) {
      EXPECT_TRUE(picture && picture->width() > 0) << "picture " << key << " does not decode";
      game.pictures.insert(key);
    }
    for (const auto& [key, clip] : Balance::soundDict) {
      EXPECT_TRUE(clip && clip->length() > 0) << "sound " << key << " does not decode";
      game.sounds.insert(key);
    }

    // Media: fields 5 and 6 of each entry name pictures and sounds, one per variant.
    int point = 0;
    for (const std::string& entry : content::split(Balance::eventsmedia, ';')) {
      // Counted before empty entries are skipped, so the number in a message stays the position of
      // the entry in the string.
      ++point;
      if (entry.empty()) continue;
      auto fields = content::split(entry, '|');
      // Guards the fixed indexes 5 and 6 below; a short entry is reported and the remaining points
      // are still checked.
      if (fields.size() < 11) {
        ADD_FAILURE() << "media of point " << point << " has fewer than 11 fields: " << entry;
        continue;
      }
      for (const std::string& pic : content::split(fields[5], '^')) {
        // A variant without a picture leaves an empty piece between the separators, which names
        // nothing to look up.
        if (pic.empty()) continue;
        EXPECT_TRUE(game.pictures.count(pic)) << "point " << point << " picture " << pic;
      }
      for (const std::string& snd : content::split(fields[6], '^')) {
        if (snd.empty()) continue;
        EXPECT_TRUE(game.sounds.count(snd)) << "point " << point << " sound " << snd;
      }
    }
    // Picture questions name pictures of the game.
    for (const BlockQuizItem& q : Balance::quizList) {
      // Answers of a txt question are plain text; for the other types each answer has to be a
      // picture key.
      if (q.quiztype == "txt") continue;
      for (const std::string& answer : q.quizanswers)
        EXPECT_TRUE(game.pictures.count(answer))
            << "question " << q.quiznumber << " answer " << answer;
    }

    // Quiz points ask a question by number, or draw from a group that must not be empty.
    point = 0;
    for (const std::string& entry : content::split(Balance::quiztype, ';')) {
      ++point;
      // An entry is a letter followed by a number. Entries that are too short, or start with a
      // letter other than r, n or p, are passed over.
      if (entry.size() < 2 || std::string("rnp").find(entry[0]) == std::string::npos) continue;
      auto n = content::parseInt(entry.substr(1));
      if (!n) {
        ADD_FAILURE() << "point " << point << " quiz type " << entry;
        continue;
      }
      // With n4 the list needs at least five questions, as numbers start at 0. With r0 the whole
      // list must hold something, and with r3 group 3 must. The bound of 15 is tested first so
      // that a larger number does not index past the groups.
      if (entry[0] == 'n')
        EXPECT_LT(size_t(*n), Balance::quizList.size()) << "point " << point << " asks " << entry;
      else if (*n == 0)
        EXPECT_FALSE(Balance::quizList.empty()) << "point " << point << " asks " << entry;
      else
        EXPECT_TRUE(*n <= 15 && !Balance::qGroups[size_t(*n)]->empty())
            << "point " << point << " asks " << entry;
    }

    // Copied out of Balance because the load in the other language goes through the same shared
    // fields. A missing board picture gives an empty height instead of a null dereference.
    game.strings = {{"numpoints", std::to_string(Balance::numpoints)},
                    {"struct", Balance::structure},
                    {"eventsmove", Balance::eventsmove},
                    {"eventsmedia", mediaWithoutTitles(Balance::eventsmedia)},
                    {"pointpos", Balance::pointpos},
                    {"sizezone", Balance::sizezone},
                    {"typemove", Balance::typemove},
                    {"quiztype", Balance::quiztype},
                    {"quizresult", Balance::quizresult},
                    {"carousel", Balance::carousel},
                    {"mapsprite height",
                     Balance::mapSprite ? std::to_string(Balance::mapSprite->height()) : ""}};
    return game;
  }
};

}  // namespace

TEST_F(ShippedCollection, EveryGameLoadsInBothLanguagesWithTheSameBoard) {
  const std::vector<std::string> en = catalogueGames("en");
  const std::vector<std::string> ru = catalogueGames("ru");
  ASSERT_FALSE(en.empty()) << "no shipped catalogue";
  // Not fatal: when the lists differ, the games of the English one are still checked.
  EXPECT_EQ(ru, en) << "both catalogues list the same games";

  for (const std::string& id : en) {
    SCOPED_TRACE(id);
    // The prefix has to be set before the load, as it selects the language.
    Balance::prefix = "en";
    LoadedGame english = loadAndCheck(id);
    Balance::prefix = "ru";
    LoadedGame russian = loadAndCheck(id);
    // Both maps are built with the same names, so the lookup by operator[] finds an entry for each
    // of them.
    for (const auto& [name, value] : english.strings)
      EXPECT_EQ(russian.strings[name], value) << name << " differs between the languages";
    EXPECT_EQ(russian.pictures, english.pictures);
    EXPECT_EQ(russian.sounds, english.sounds);
  }
}
