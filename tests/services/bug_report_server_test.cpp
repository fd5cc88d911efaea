// The bug report through the real receiver: nginx over HTTPS with php-fpm on 127.0.0.1,
// sendreport.php storing each report as a row of its SQLite database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/net/http.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "frontend/canvas_game.h"
#include "frontend/canvas_send_bugs.h"
#include "scenes/game/parts.h"
#include "scenes/service_panels.h"
#include "serve/local_server.h"
#include "services/desktop_services.h"
#include "services/https_report_poster.h"
#include "state/balance.h"
#include "state/config.h"
#include "support/fixture.h"
#include "support/web_server.h"

namespace {

using testing_support::WebServer;

// Rows of the receiver's database, each a list of its columns in order.
std::vector<std::vector<std::string>> rows(const std::filesystem::path& db, const char* sql) {
  // A database that cannot be opened and a statement that cannot be prepared both give an empty
  // list, so callers check the row count before they index.
  std::vector<std::vector<std::string>> out;
  sqlite3* h = nullptr;
  // Opened without the create flag, so a missing database is an error instead of a new empty file.
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and it still has to be closed.
    sqlite3_close(h);
    return out;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        // SQLite returns a null pointer for a NULL column, which would be invalid for std::string.
        // It becomes "", so NULL and empty text look alike to the tests.
        const unsigned char* t = sqlite3_column_text(st, i);
        row.push_back(t ? reinterpret_cast<const char*>(t) : "");
      }
      out.push_back(row);
    }
  // Finalizing a null statement does nothing, so this also holds when the prepare failed.
  sqlite3_finalize(st);
  sqlite3_close(h);
  return out;
}

// Opens the bug form on a game canvas built directly, without playing a game. The receiver's
// database is outside the test's data folder, so SetUp clears it by hand.
class BugReportServer : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    WebServer& web = WebServer::get();
    eng::net::Client::get().configure(web.settings());
    db = web.reportsDb();
    // Each test starts with an empty receiver: no rows, no recent senders.
    std::filesystem::remove(db);
    // SQLite's write-ahead log and its shared-memory index belong to the database just removed and
    // must go with it.
    std::filesystem::remove(db.string() + "-wal");
    std::filesystem::remove(db.string() + "-shm");
    receiver = web.base() + "Velmora/Scripts/sendreport.php";
    game = &buildCanvasGame(scene());
    bugs = &buildSendBugs(*game);
    step();
    game->setcanvasBugs();
    step();
  }
  void TearDown() override {
    services::stopServices();
    // The settings are global and a test may have replaced them, so the defaults are put back for
    // the next one.
    config::setCurrent(config::Settings{}, true);
    HeadlessTest::TearDown();
  }
  // Sends reports to a given address, in place of the one the configuration would give.
  void useReceiver(const std::string& url) {
    services::setReportPoster(std::make_unique<services::HttpsReportPoster>(url));
  }
  // Sends the form and waits for the answer (the message after "066_messagebugbegin").
  std::string send(const std::string& report, const std::string& contact) {
    bugs->report->setText(report);
    bugs->contact->setText(contact);
    bugs->setSend();
    const std::string begin = Balance::textGame["066_messagebugbegin"];
    // The first text that differs from the begin message is taken as the outcome. If the wait runs
    // out, the begin message itself is returned and the caller's comparison fails too.
    EXPECT_TRUE(runUntil([&] { return bugs->messageText->text != begin; }, 15));
    return bugs->messageText->text;
  }
  std::filesystem::path db;
  std::string receiver;
  CanvasGame* game = nullptr;
  CanvasSendBugs* bugs = nullptr;
};

TEST_F(BugReportServer, AReportToTheConfiguredHostArrivesAsOneRowWithTheNineFieldsInOrder) {
  config::Settings cfg = config::current();
  // Host and CA file are set before the services start, so here the report's address comes from
  // the configuration and not from useReceiver().
  cfg.bugReportHost = "localhost:" + std::to_string(WebServer::get().server().port());
  cfg.caFile = WebServer::get().caFile().string();
  config::setCurrent(cfg, true);
  eng::net::Client::get().configure(WebServer::get().settings());
  services::startDesktopServices(dataDir);
  Balance::gameID = "Q73100002";
  Balance::optOnTwoPg = true;
  Balance::numPlayers = 3;
  // In a form body "&" separates fields and "=" ends a name, so the text arrives whole only if it
  // is escaped, as the Cyrillic letters must be.
  EXPECT_EQ(send("Фишка застряла & не ходит = ?", ""), Balance::textGame["058_send_message"]);
  // The columns are named so that the indexes below do not depend on the table's layout: r[0] to
  // r[8] are the nine form fields and r[9] is the time of receipt.
  const auto stored = rows(db,
                           "SELECT id, type, blt, devices, numpoint, numplayers, version,"
                           " report, username, received FROM reports");
  ASSERT_EQ(stored.size(), 1u);
  const auto& r = stored[0];
  EXPECT_EQ(r[0], "IDgame: Q73100002");
  EXPECT_EQ(r[1], "Modern: True");
  EXPECT_EQ(r[2], "Bluetooth: False");
  EXPECT_EQ(r[3], "Device: " + engine().platform.deviceModel());
  EXPECT_EQ(r[4], "NumPoints: 0");
  EXPECT_EQ(r[5], "Numplayers: 3");
  EXPECT_EQ(r[6], "Version: 3.08");
  EXPECT_EQ(r[7], "Фишка застряла & не ходит = ?");
  EXPECT_EQ(r[8], "Contat: ");  // an empty contact still sends its prefix
  EXPECT_EQ(r[9].size(), 20u);  // 2026-12-23T17:00:00Z
  // The reports are the receiving user's alone.
  EXPECT_EQ(std::filesystem::status(db).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_TRUE(logged("Form upload complete!"));
  // The button rests a minute (simulated); the pause panel is back after the message.
  EXPECT_FALSE(bugs->buttonSend->interactable);
  runFor(2.2f);
  EXPECT_TRUE(game->canvasPause->activeSelf());
  // Together with the 2.2 above this makes 60.2, just past the minute.
  runFor(58);
  EXPECT_TRUE(bugs->buttonSend->interactable);
}

TEST_F(BugReportServer, AFailedReportShowsTheFailureAndTheButtonWorksAgainAtOnce) {
  // The address is a function so that a case's preparation runs only when its turn comes. The
  // first one puts a folder where the database file belongs, which would also affect the other
  // case if done up front.
  struct Case {
    const char* name;
    std::function<std::string()> url;
  };
  const Case cases[] = {
      {"the receiver answers 500",
       [this] {
         // A database the receiver cannot open: it answers 500 "report not stored".
         std::filesystem::create_directories(db);
         return receiver;
       }},
      {"nothing listens on the port",
       [] {
         return "https://localhost:" + std::to_string(serve::freePort()) +
                "/Velmora/Scripts/sendreport.php";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useReceiver(c.url());
    EXPECT_EQ(send("The die froze", "me@example.org"), Balance::textGame["067_messagebugsfalse"]);
    EXPECT_TRUE(bugs->buttonSend->interactable);
    runFor(2.2f);
    // After a failure the form stays open, so the player can send again; a success goes back to
    // the pause panel.
    EXPECT_TRUE(game->canvasBugs->activeSelf());
    // Takes away the folder the first case made, so the path is free again.
    std::filesystem::remove_all(db);
  }
}

TEST_F(BugReportServer, TheReceiverRefusesWhatIsNotAReport) {
  const services::FormFields good = services::bugReportForm("report", "contact", 0);
  // Leaves out the last field, so eight of the nine are sent.
  services::FormFields missing(good.begin(), good.end() - 1);
  services::FormFields huge = good;
  // Field 7 is the report text. Its 40000 bytes alone exceed the limit of 32768.
  huge[7].second = std::string(40000, 'x');
  struct Case {
    const char* name;
    eng::net::RequestPtr request;
    long status;
  };
  // Posts straight to the receiver, because the game's form would not produce these malformed
  // requests.
  auto post = [&](const services::FormFields& f) { return eng::net::postForm(receiver, f); };
  std::vector<Case> cases;
  cases.push_back({"a GET", eng::net::getText(receiver), 405});
  cases.push_back({"a field missing", post(missing), 400});
  cases.push_back({"a body over 32 KiB", post(huge), 413});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(runUntil([&] { return c.request->isDone(); }, 15));
    EXPECT_FALSE(c.request->ok());
    EXPECT_EQ(c.request->status(), c.status);
  }
  // Five reports a minute from one address are taken; the sixth is refused.
  for (int i = 1; i <= 6; ++i) {
    // Each post is finished before the next begins, so it is certain which one is the sixth. The
    // refused requests above must not count towards the limit, or fewer than five would be
    // accepted here.
    auto r = post(good);
    ASSERT_TRUE(runUntil([&] { return r->isDone(); }, 15));
    EXPECT_EQ(r->status(), i <= 5 ? 200 : 429) << i;
  }
  // The sixth report must be missing from the table too, not only answered with 429.
  EXPECT_EQ(rows(db, "SELECT report FROM reports").size(), 5u);
}

}  // namespace
