// The bug-report form of the pause panel, with a poster that answers as told: what is sent,
// what the player sees, and when the send button and the pause panel come back.
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "frontend/canvas_game.h"
#include "frontend/canvas_send_bugs.h"
#include "scenes/game/parts.h"
#include "scenes/service_panels.h"
#include "services/report_poster.h"
#include "services/service_texts.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

// Answers every post after `delay` frames with the outcome set for it; keeps what was sent.
struct ScriptedPoster : services::ReportPoster {
  struct Op : services::PostOperation {
    ScriptedPoster* p;
    int framesLeft;
    bool isDone() const override { return p->frames >= framesLeft; }
    bool ok() const override { return p->answerOk; }
    std::string error() const override { return "HTTP 500"; }
  };
  std::unique_ptr<services::PostOperation> post(const services::FormFields& form) override {
    sent.push_back(form);
    auto op = std::make_unique<Op>();
    op->p = this;
    op->framesLeft = frames + 3;
    return op;
  }
  std::vector<services::FormFields> sent;
  bool answerOk = true;
  int frames = 0;  // advanced by the test
};

class SendBugsTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    auto p = std::make_unique<ScriptedPoster>();
    poster = p.get();
    services::setReportPoster(std::move(p));
    game = &buildCanvasGame(scene());
    bugs = &buildSendBugs(*game);
    step();
    game->setPause();
    eng::find("canvasPause")->child("toSendBugs")->getComponent<eng::ui::Button>()->press();
    step();
  }
  void TearDown() override {
    services::setReportPoster(nullptr);
    HeadlessTest::TearDown();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++poster->frames;
      step();
    }
  }
  std::string message() const {
    return bugs->messageObject->activeSelf() ? bugs->messageText->text : std::string();
  }
  ScriptedPoster* poster = nullptr;
  CanvasGame* game = nullptr;
  CanvasSendBugs* bugs = nullptr;
};

TEST_F(SendBugsTest, AnEmptyReportIsNotSent) {
  ASSERT_TRUE(game->canvasBugs->activeSelf());
  bugs->contact->setText("me@example.org");
  bugs->setSend();
  frames(5);
  EXPECT_TRUE(poster->sent.empty());
  EXPECT_TRUE(bugs->buttonSend->interactable);
  // The player is told what is missing: the message (the contact may stay empty).
  EXPECT_EQ(message(), services::serviceText("S14_messageMissing"));
}

TEST_F(SendBugsTest, TheFormCarriesTheNineFieldsInOrderWithTextsCut) {
  Balance::gameID = "Q73100001";
  Balance::numPlayers = 2;
  bugs->report->setTextWithoutNotify(std::string(3000, 'x'));  // past the input's own limit
  bugs->setSend();
  ASSERT_EQ(poster->sent.size(), 1u);
  const auto& f = poster->sent[0];
  std::vector<std::string> names;
  for (const auto& [name, value] : f) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"id", "type", "blt", "devices", "numpoint",
                                             "numplayers", "version", "report", "username"}));
  EXPECT_EQ(f[0].second, "IDgame: Q73100001");
  EXPECT_EQ(f[1].second, "Modern: False");
  EXPECT_EQ(f[2].second, "Bluetooth: False");
  EXPECT_EQ(f[4].second, "NumPoints: 0");
  EXPECT_EQ(f[5].second, "Numplayers: 2");
  EXPECT_EQ(f[6].second, "Version: 3.08");
  EXPECT_EQ(f[7].second.size(), services::reportTextLimit);
  EXPECT_EQ(f[8].second, "Contat: ");
  // Contacts are cut too, Cyrillic by characters, never inside one.
  EXPECT_EQ(services::bugReportForm("r", std::string(300, 'a'), 0)[8].second,
            "Contat: " + std::string(services::reportContactLimit, 'a'));
  std::string cyr;
  for (size_t i = 0; i < services::reportContactLimit + 5; ++i) cyr += "ж";
  EXPECT_EQ(services::bugReportForm("r", cyr, 0)[8].second.size(),
            std::string("Contat: ").size() + 2 * services::reportContactLimit);
}

// The point of the seat given, and 0 for a seat the store has no point for.
TEST_F(SendBugsTest, TheFormCarriesThePointOfTheSeatWhoseTurnItIs) {
  Balance::currentPos = {0, 7, 12, 31};
  for (const auto& [seat, point] : {std::pair{0, "0"}, std::pair{1, "7"}, std::pair{3, "31"},
                                    std::pair{4, "0"}, std::pair{-1, "0"}})
    EXPECT_EQ(services::bugReportForm("r", "", seat)[4].second, std::string("NumPoints: ") + point)
        << seat;
}

TEST_F(SendBugsTest, AFailureAllowsSendingAgainAtOnce) {
  poster->answerOk = false;
  bugs->report->setText("The die froze");
  bugs->setSend();
  EXPECT_FALSE(bugs->buttonSend->interactable);
  EXPECT_EQ(message(), Balance::textGame["066_messagebugbegin"]);
  frames(5);
  EXPECT_EQ(message(), Balance::textGame["067_messagebugsfalse"]);
  EXPECT_TRUE(bugs->buttonSend->interactable);
  EXPECT_TRUE(logged("HTTP 500"));
  runFor(2.1f);
  EXPECT_EQ(message(), "");
  EXPECT_TRUE(game->canvasBugs->activeSelf());  // the form stays for another try
}

TEST_F(SendBugsTest, ASuccessReturnsToThePauseAfterTwoSecondsAndRestsTheButtonAMinute) {
  bugs->report->setText("The die froze");
  bugs->setSend();
  frames(5);
  EXPECT_EQ(message(), Balance::textGame["058_send_message"]);
  EXPECT_TRUE(logged("Form upload complete!"));
  EXPECT_FALSE(bugs->buttonSend->interactable);
  runFor(1.8f);
  EXPECT_TRUE(game->canvasBugs->activeSelf());
  runFor(0.4f);
  EXPECT_FALSE(game->canvasBugs->activeSelf());
  EXPECT_TRUE(game->canvasPause->activeSelf());
  EXPECT_TRUE(Balance::onPause);
  runFor(55);
  EXPECT_FALSE(bugs->buttonSend->interactable);
  runFor(3);
  EXPECT_TRUE(bugs->buttonSend->interactable);
}

TEST_F(SendBugsTest, ClosingTheFormDuringThePostLosesNoAnswer) {
  poster->answerOk = false;
  bugs->report->setText("The die froze");
  bugs->setSend();
  game->setPause();  // the player leaves the form before the answer
  frames(5);
  EXPECT_TRUE(bugs->buttonSend->interactable);
  bugs->setClear();
  EXPECT_EQ(bugs->report->text(), "");
  EXPECT_EQ(bugs->contact->text(), "");
}

}  // namespace
