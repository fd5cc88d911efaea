// Shared by the reader tests: a catalogue-like scene object with the shipped reader and a
// listener that records how each load ended.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/game_load_listener.h"
#include "content/load_game_xml.h"
#include "engine/core/object.h"
#include "state/balance.h"
#include "support/fixture.h"

class ListenerSpy : public eng::Component, public GameLoadListener {
 public:
  int ended = 0;
  std::vector<std::string> failures;
  void endLoadGame() override { ++ended; }
  void failLoadGame(const std::string& textKey) override { failures.push_back(textKey); }
};

class ReaderTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Balance::prefix = "en";
    useFixtureRoot();
    eng::GameObject& logic = eng::createObject("SelectLogic");
    spy = &logic.addComponent<ListenerSpy>();
    reader = &logic.addComponent<LoadGameXML>();
  }

  void useFixtureRoot() { engine().resources.setRoot(testing_support::fixture("content")); }

  // A scratch resource folder for documents written by the test.
  std::filesystem::path scratchRoot() {
    std::filesystem::path root = dataDir / "resources";
    std::filesystem::create_directories(root);
    engine().resources.setRoot(root);
    return root;
  }
  static void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  // Loads a game and runs frames until the listener hears the end (or a few seconds pass).
  bool loadAndWait(const std::string& id) {
    const int before = spy->ended;
    reader->loadXMLResources(id);
    return runUntil([&] { return spy->ended > before || !spy->failures.empty(); }, 5.f) &&
           spy->ended > before;
  }

  ListenerSpy* spy = nullptr;
  LoadGameXML* reader = nullptr;
};

// A game document of one section around the given fields.
inline std::string gameDocument(const std::string& fields) {
  return "<game><section>" + fields + "</section></game>";
}

// A question with every element; `lists` replaces the three lists when given.
inline std::string question(int number, int group, const std::string& lists = "") {
  std::string body = "<quiznumber>" + std::to_string(number) + "</quiznumber><quizgroup>" +
                     std::to_string(group) + "</quizgroup><quiztype>txt</quiztype>" +
                     "<quizquest>Q" + std::to_string(number) + "</quizquest>" +
                     "<quizanswertrue>1</quizanswertrue>";
  body += lists.empty() ? "<quizanswers><answer>a</answer><answer>b</answer></quizanswers>"
                          "<quizanswerwell><well>3</well><well>1</well></quizanswerwell>"
                          "<quizanswertext><meida/><meida/></quizanswertext>"
                        : lists;
  return "<quizquestvar>" + body + "</quizquestvar>";
}
