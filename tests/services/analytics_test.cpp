// Analytics with consent: nothing kept until the player agrees, the question asked once, and
// both events in the journal with their parameters.
#include "services/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/ui/builders.h"
#include "engine/ui/selectable.h"
#include "scenes/loading_scene.h"
#include "scenes/panels.h"
#include "scenes/service_panels.h"
#include "services/analytics_journal.h"
#include "services/consent.h"
#include "services/desktop_services.h"
#include "state/balance.h"
#include "state/scene_names.h"
#include "support/fixture.h"

namespace {

// Runs the desktop services on the test's own data folder. They start after the base fixture is
// set up and stop before it is torn down, because they use its dataDir.
class AnalyticsTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    services::startDesktopServices(dataDir);
  }
  void TearDown() override {
    services::stopServices();
    HeadlessTest::TearDown();
  }
  std::filesystem::path journal() const { return dataDir / services::AnalyticsJournal::fileName; }
  // Parses one JSON value per line. A journal that does not exist gives an empty list, while a
  // line that is not JSON throws and so fails the test.
  std::vector<nlohmann::json> lines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(journal());
    for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
    return out;
  }
  // A fresh start-up of the services and the kept analytics object.
  Analytics& startUp() {
    // The check is an EXPECT because ASSERT macros return without a value and cannot be used in a
    // function that returns a reference.
    Analytics& a = ensureAnalytics();
    EXPECT_TRUE(runUntil([&] { return a.initialised(); }, 5));
    step();
    return a;
  }
  // Answers the consent question by its button's name, "yes" or "no". A missing button ends only
  // this helper; the test carries on with the failure recorded.
  void press(Analytics& a, const char* button) {
    eng::GameObject* b = a.consentPanel->child("box")->child(button);
    ASSERT_NE(b, nullptr);
    b->getComponent<eng::ui::Button>()->press();
  }
  void ui_options() {
    eng::ui::Canvas& c = eng::ui::makeCanvas(scene(), "Options", 10);
    scenes::buildOptionsPanel(
        c, [] {}, [] {});
  }
  // Sets the game state first, since the start event reports it: Modern "True" and three players.
  void sendBoth() {
    Balance::gameID = "Q73100002";
    Balance::optOnTwoPg = true;
    Balance::numPlayers = 3;
    services::sendLoadingEvent();
    services::sendStartGameEvent();
  }
};

TEST_F(AnalyticsTest, WithoutConsentNothingIsWrittenAndTheLogSaysSoOnce) {
  Analytics& a = startUp();
  ASSERT_TRUE(a.consentPanel->activeSelf());  // asked, not yet answered
  // Events are tried both before the answer and after the refusal, as neither state may create the
  // journal file.
  sendBoth();
  press(a, "no");
  EXPECT_FALSE(a.consentPanel->activeSelf());
  sendBoth();
  EXPECT_FALSE(std::filesystem::exists(journal()));
  // Two rounds of two events make four attempts, yet the notice may be in the log only once.
  int told = 0;
  for (const auto& l : eng::Log::captured())
    if (l.find("nothing is recorded or sent") != std::string::npos) ++told;
  EXPECT_EQ(told, 1);
  EXPECT_EQ(services::readConsent(dataDir), services::Consent::Refused);
}

TEST_F(AnalyticsTest, WithConsentBothEventsAreInTheJournalWithTheirParameters) {
  // Set before start-up and before either event, as both report the language.
  engine().platform.setSystemLanguage("Russian");
  Analytics& a = startUp();
  press(a, "yes");
  EXPECT_TRUE(logged("Consent has been provided. The SDK is now collecting data!"));
  sendBoth();
  const auto l = lines();
  // An ASSERT, because the lines below index both entries.
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0]["event"], "E000_Loading");
  EXPECT_EQ(l[0]["parameters"],
            nlohmann::json({{"E000_version", "3.08"},
                            {"E000_language", "Russian"},
                            {"E000_platform", engine().platform.platformName()}}));
  EXPECT_EQ(l[1]["event"], "E001_StartGame");
  EXPECT_EQ(l[1]["parameters"],
            nlohmann::json({{"E001_gameId", "Q73100002"},
                            {"E001_Modern", "True"},
                            {"E001_NumPlayer", "3"},
                            {"E001_onserver", "False"},
                            {"E001_language", "Russian"},
                            {"E001_platform", engine().platform.platformName()}}));
  // Parameters keep the order they are named in.
  std::ifstream in(journal());
  // The comparisons above ignore the order of keys, so order is checked on the raw line. Sorted by
  // name, E000_platform would come before E000_version; the journal must have them the other way
  // round.
  std::string first;
  std::getline(in, first);
  EXPECT_LT(first.find("E000_version"), first.find("E000_platform"));
}

TEST_F(AnalyticsTest, TheQuestionIsAskedOnceAndTheAnswerCanBeChangedLater) {
  press(startUp(), "yes");
  // The next run on the same data folder: no question, collecting at once.
  services::stopServices();
  eng::Engine::reset();
  // The new engine is pointed at the same data folder, which is where the first run's answer is
  // kept.
  engine().platform.setDataPath(dataDir);
  services::startDesktopServices(dataDir);
  Analytics& a = startUp();
  EXPECT_FALSE(a.consentPanel->activeSelf());
  EXPECT_TRUE(services::analytics().collecting());
  // The start-up scene sends "E000_Loading" at its end.
  registerLoadingScene();
  eng::loadScene(scene::loading);
  // Long enough for the loading scene to reach its end and send its event.
  runFor(1.5f);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0]["event"], "E000_Loading");
  // Changed in the options: collection stops and the new answer is kept.
  ui_options();
  eng::GameObject* row = eng::find("canvasOptions")->child("S04_consentOption");
  ASSERT_NE(row, nullptr);
  auto* toggle = row->getComponent<eng::ui::Toggle>();
  // The toggle must show the stored answer before it is changed, or switching it off would prove
  // nothing.
  EXPECT_TRUE(toggle->isOn());
  toggle->setIsOn(false);
  EXPECT_FALSE(services::analytics().collecting());
  sendBoth();
  // Still the one loading event: neither of the two just sent was added.
  EXPECT_EQ(lines().size(), 1u);
  EXPECT_EQ(services::readConsent(dataDir), services::Consent::Refused);
}

}  // namespace

namespace {

TEST_F(AnalyticsTest, WithAnEndpointTheJournalIsDeliveredInBatchesOnceEach) {
  // A journal of its own in a subfolder, apart from the one the fixture's services use.
  services::AnalyticsJournal journal(dataDir / "journal");
  std::vector<std::string> batches;
  std::function<void(bool)> pending;
  // The poster only stores the batch and its callback. The test then decides when a delivery ends
  // and whether it succeeded, which keeps a post in flight for as long as needed.
  journal.setPoster([&](const std::string& batch, std::function<void(bool)> done) {
    batches.push_back(batch);
    pending = std::move(done);
  });
  // With two lines a batch, the three events split into E1 and E2, then E3.
  journal.batchLines = 2;
  journal.initialise({});
  journal.startDataCollection();
  for (int i = 1; i <= 3; ++i) journal.recordEvent("E" + std::to_string(i), {{"n", "v"}});
  journal.flush();
  ASSERT_EQ(batches.size(), 1u);
  // Lines are separated by a newline and none follows the last, so two lines contain one.
  EXPECT_EQ(std::count(batches[0].begin(), batches[0].end(), '\n'), 1);  // two lines
  journal.flush();                                                       // one post at a time
  EXPECT_EQ(batches.size(), 1u);
  // A failed delivery is sent again, never skipped.
  std::exchange(pending, {})(false);
  // The failure alone posts nothing; the next flush sends the same two lines again.
  journal.flush();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[1], batches[0]);
  // Success moves on to the rest, and what was delivered is not sent again by a new run.
  std::exchange(pending, {})(true);
  // No flush is needed here: the success callback itself posts the rest and refills pending. That
  // is why std::exchange empties pending before the callback runs; clearing it afterwards would
  // lose the new callback.
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_NE(batches[2].find("\"E3\""), std::string::npos);
  std::exchange(pending, {})(true);
  // A second journal on the same folder stands for the next run. It must learn from the folder
  // that all three events were delivered, so its flush leaves the count at 3.
  services::AnalyticsJournal again(dataDir / "journal");
  again.setPoster(
      [&](const std::string& batch, std::function<void(bool)>) { batches.push_back(batch); });
  again.initialise({});
  again.startDataCollection();
  again.flush();
  EXPECT_EQ(batches.size(), 3u);
}

}  // namespace
