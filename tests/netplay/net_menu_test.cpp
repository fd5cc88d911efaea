// The network-play scene as a person uses it: create a game and see this device's addresses
// and who has joined, connect by address and see why a connection failed, go back to the menu.
// With VELMORA_NET_SHOTS set to a folder it also writes the pictures of the panel:
//   VELMORA_NET_SHOTS=docs/screenshots build/test_netplay --gtest_filter='NetMenu*'
#include "netplay/net_menu.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "board/game_logic.h"
#include "engine/render/offscreen.h"
#include "engine/ui/builders.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "netplay/broker_config.h"
#include "netplay/client.h"
#include "netplay/document_hash.h"
#include "netplay/host.h"
#include "netplay/local_addresses.h"
#include "netplay/network.h"
#include "netplay/room.h"
#include "netplay/running_game.h"
#include "scenes/net_scene.h"
#include "serve/broker.h"
#include "state/balance.h"
#include "state/config.h"
#include "state/scene_names.h"
#include "support/fixture.h"

using namespace netplay;

namespace {

class NetMenuTest : public testing_support::HeadlessTest {
 protected:
  void open(const std::string& lang) {
    Balance::setLanguage(lang);
    Balance::numPlayers = 3;
    Balance::onAI = {0, 0, 0, 1, 1};  // a person here, a person elsewhere, the computer
    registerNetScene();
    eng::scenes().registerScene(scene::menu, [](eng::Scene&) {});
    eng::loadScene(scene::menuBluetooth);
    step(3);
    menu = eng::find("MenuBluetooth")->getComponent<NetMenu>();
  }
  void tap(eng::GameObject& o) {
    const eng::Rect r = eng::ui::rectOf(o).screenRect();
    headless.tap({r.x + r.w / 2, r.y + r.h / 2});
    step(2);
  }
  void tapButton(const std::string& key) {
    eng::GameObject* b = eng::find("button_" + key);
    ASSERT_NE(b, nullptr) << key;
    tap(*b);
  }
  // Frames with the network running, until `pred` holds (real time, at most 5 s).
  bool settle(const std::function<bool()>& pred) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      waitFor(std::chrono::milliseconds(2));
      step();
    }
    return true;
  }
  std::unique_ptr<Client> join(const std::string& name) {
    Client::Config c;
    c.address = "127.0.0.1";
    c.port = RunningGame::get().host->port();
    c.name = name;
    c.game = "Q73100001";
    c.hash = *gameHash("Q73100001");
    c.hashOf = [](const std::string& g) { return gameHash(g); };
    auto client = std::make_unique<Client>(c);
    client->connect();
    return client;
  }
  NetMenu* menu = nullptr;
};

}  // namespace

TEST_F(NetMenuTest, CreatingShowsTheAddressesAndWhoJoins) {
  open("en");
  // The local network and the Internet can be chosen among the three modes.
  EXPECT_FALSE(eng::find("button_019_Bluetooth")->getComponent<eng::ui::Button>()->interactable);
  EXPECT_TRUE(eng::find("button_102_internet")->getComponent<eng::ui::Button>()->interactable);
  EXPECT_TRUE(eng::find("button_101_localnet")->getComponent<eng::ui::Button>()->interactable);

  menu->nameInput->setText("Ann");
  tapButton("086_ButtonCreate");
  ASSERT_TRUE(RunningGame::get().host);
  EXPECT_TRUE(menu->hostPanel->activeSelf());
  const std::string port = ":" + std::to_string(RunningGame::get().host->port());
  EXPECT_NE(menu->addresses->text.find(port), std::string::npos) << menu->addresses->text;
  if (!localAddresses().empty()) {
    EXPECT_EQ(menu->addresses->text.find("127.0.0.1"), std::string::npos)
        << "loopback is not shown";
  }

  auto bob = join("Bob");
  ASSERT_TRUE(settle([&] { return bob->state() == Client::State::Seated; }));
  ASSERT_TRUE(settle([&] { return menu->hostSeats->text.find("Bob") != std::string::npos; }));
  EXPECT_NE(menu->hostSeats->text.find("Ann"), std::string::npos);
  EXPECT_EQ(bob->seat(), 2);
  // The joined device sees the same seats.
  ASSERT_TRUE(settle([&] { return bob->seats().size() == 3; }));
  EXPECT_EQ(bob->seats()[0].name, "Ann");
}

TEST_F(NetMenuTest, TheInternetModeShowsTheRoomsCodeAndJoinsByIt) {
  const std::filesystem::path dir = dataDir / "broker-test";
  std::filesystem::create_directories(dir);
  serve::Broker broker;
  ASSERT_FALSE(broker.start({0, dir / "broker", dir / "certificates"}));
  config::Settings s;
  s.broker = "localhost:" + std::to_string(broker.port());
  s.brokerCaFile = broker.caFile().string();
  s.brokerUser = broker.username();
  s.brokerPasswordFile = broker.passwordFile().string();
  config::setCurrent(s, true);
  open("en");
  // Without a typed code, or with one that is none, nothing is tried.
  tapButton("102_internet");
  tapButton("085_ButtonConnect");
  EXPECT_EQ(menu->addressLabel->text, Balance::textGame.at("102_internet"));
  menu->addressInput->setText("K7P2XM9");  // seven symbols
  tap(menu->connectButton->gameObject());
  EXPECT_EQ(menu->message->text, Balance::textGame.at("072_messageBT_5"));
  EXPECT_FALSE(RunningGame::get().client);

  tapButton("102_internet");  // the same mode again keeps what is shown
  menu->back();
  open("en");
  tapButton("102_internet");
  menu->nameInput->setText("Ann");
  tapButton("086_ButtonCreate");
  ASSERT_TRUE(RunningGame::get().host);
  ASSERT_TRUE(settle([&] { return RunningGame::get().host->open(); }));
  step();
  const std::string code = RunningGame::get().host->room();
  EXPECT_EQ(menu->addresses->text, code.substr(0, 4) + "-" + code.substr(4));
  // A device joins by the code as shown (the dash and the case do not matter).
  Client::Config c;
  std::string error;
  c.internet = netplay::configuredBroker(error);
  ASSERT_TRUE(c.internet);
  c.room = *room::readCode("  " + menu->addresses->text);
  c.name = "Bob";
  c.game = "Q73100001";
  c.hash = *gameHash("Q73100001");
  Client bob(c);
  bob.connect();
  ASSERT_TRUE(settle([&] { return bob.state() == Client::State::Seated; }));
  EXPECT_EQ(bob.seat(), 2);
  step();
  EXPECT_NE(menu->hostSeats->text.find("Bob"), std::string::npos);
  // Back to the local network: the room is given up.
  tapButton("101_localnet");
  EXPECT_FALSE(RunningGame::get().host);
  config::setCurrent(config::Settings{}, false);
}

TEST_F(NetMenuTest, AFailedConnectionSaysWhy) {
  open("en");
  tapButton("085_ButtonConnect");
  EXPECT_TRUE(menu->joinPanel->activeSelf());
  std::uint16_t port = 0;
  {
    // Port 0 makes the system pick a free port. The acceptor closes at the end of the block, which
    // leaves a port number where nothing listens.
    asio::ip::tcp::acceptor a(io(), {asio::ip::make_address("127.0.0.1"), 0});
    port = a.local_endpoint().port();
  }
  // Three ways to fail with one message: a port nobody listens on, an address whose first part is
  // over 255, and a name in a domain reserved for examples.
  struct Case {
    std::string typed;
  } cases[] = {{"127.0.0.1:" + std::to_string(port)}, {"300.1.2.3"}, {"host.example"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    menu->addressInput->setText(c.typed);
    tap(menu->connectButton->gameObject());
    ASSERT_TRUE(
        settle([&] { return menu->message->text == Balance::textGame.at("072_messageBT_5"); }));
  }
}

TEST_F(NetMenuTest, BackLeadsToTheMenuAndEndsTheGame) {
  open("ru");
  Balance::gamename = "Forest Trail";  // the menu's game
  tapButton("086_ButtonCreate");
  ASSERT_TRUE(RunningGame::get().host);
  tapButton("061_tomenu");
  step(2);
  EXPECT_EQ(eng::scenes().activeName(), scene::menu);
  EXPECT_FALSE(RunningGame::get().host);
}

TEST_F(NetMenuTest, BackWithoutAGameReadLeadsToTheCatalogue) {
  eng::scenes().registerScene(scene::select, [](eng::Scene&) {});
  open("en");
  Balance::gamename.clear();  // opened by the command line, the join refused
  tapButton("061_tomenu");
  step(2);
  EXPECT_EQ(eng::scenes().activeName(), scene::select);
}

TEST_F(NetMenuTest, AGivenPortIsTheHostsOrItsRefusal) {
  Host::Config c;
  c.game = "Q73100001";
  c.hash = *gameHash("Q73100001");
  c.seats = {SeatKind::Host, SeatKind::Open};
  c.bind = "127.0.0.1";
  c.port = 0;
  Host taken(c);
  std::string error;
  ASSERT_TRUE(taken.listen(error)) << error;
  open("en");
  RunningGame::get().hostPort = taken.port();
  tapButton("086_ButtonCreate");
  EXPECT_FALSE(RunningGame::get().host);
  EXPECT_EQ(menu->message->text, Balance::textGame.at("072_messageBT_5"));

  // A port that is free once its probe has closed it.
  std::uint16_t free = 0;
  {
    Host probe(c);
    ASSERT_TRUE(probe.listen(error)) << error;
    free = probe.port();
  }
  RunningGame::get().hostPort = free;
  tapButton("086_ButtonCreate");
  ASSERT_TRUE(RunningGame::get().host);
  EXPECT_EQ(RunningGame::get().host->port(), free);
  RunningGame::get().stop();
}

// "Go to Menu" in a running network game: on the host it ends the game for the joined device,
// which says the host has left; either way the player's own seats and rules come back.
TEST_F(NetMenuTest, GoToMenuEndsTheNetworkGameAndGivesThePlayersSetUpBack) {
  eng::scenes().registerScene(
      scene::game, [](eng::Scene& s) { s.create("GameLogic").addComponent<GameLogic>(); });
  open("en");
  Balance::optOnTwoPg = true;  // the player's own rules: Modern
  const std::vector<int> ownSeats = Balance::onAI;
  RunningGame::get().enterGame = [](const std::vector<Seat>& seats, const Begin& b, bool server,
                                    int seat, const std::string& name) {
    Begin classic = b;
    classic.rules.modern = false;  // the host's game is Classic
    beginGameScene(seats, classic, server, seat, name);
  };
  tapButton("086_ButtonCreate");
  auto bob = join("Bob");
  ASSERT_TRUE(settle([&] { return bob->state() == Client::State::Seated; }));
  RunningGame::get().host->start();
  ASSERT_TRUE(settle([&] {
    bob->update();
    return eng::scenes().activeName() == scene::game && bob->state() == Client::State::Playing;
  }));
  EXPECT_FALSE(Balance::optOnTwoPg);

  eng::find("GameLogic")->getComponent<GameLogic>()->setExit();
  ASSERT_TRUE(settle([&] { return eng::scenes().activeName() == scene::menu; }));
  step(2);
  EXPECT_FALSE(RunningGame::get().host);
  EXPECT_FALSE(Balance::onBluetooth);
  EXPECT_TRUE(Balance::optOnTwoPg);
  EXPECT_EQ(Balance::onAI, ownSeats);
  EXPECT_EQ(Balance::numPlayers, 3);
  ASSERT_TRUE(settle([&] {
    bob->update();
    return bob->state() == Client::State::Failed;
  }));
  EXPECT_EQ(bob->failureText(), "075_messageBTStart_3");
}

// A host (spoken by the test) tells the joined window its game is out of step: the board says
// so and the menu follows.
TEST_F(NetMenuTest, AJoinedDeviceOutOfStepSaysSoOnTheBoardAndReturnsToTheMenu) {
  eng::scenes().registerScene(
      scene::game, [](eng::Scene& s) { s.create("GameLogic").addComponent<GameLogic>(); });
  open("en");
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
  RunningGame::get().adoptHostGame = true;
  tapButton("085_ButtonConnect");
  menu->addressInput->setText("127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()));
  tap(menu->connectButton->gameObject());
  ASSERT_TRUE(settle([&] {
    Client* c = RunningGame::get().client.get();
    return c && c->state() == Client::State::Waiting;
  }));
  asio::ip::tcp::socket host(io);
  acceptor.accept(host);  // the connection is made; its hello waits unread
  auto send = [&](const Message& m) { asio::write(host, asio::buffer(encode(m))); };
  send(Welcome{1, "Q73100001", *gameHash("Q73100001")});
  send(Lobby{{{SeatKind::Joined, false, "Player"}, {SeatKind::Computer, true, ""}}});
  send(Begin{});
  ASSERT_TRUE(settle([&] { return eng::scenes().activeName() == scene::game; }));
  send(Refuse{Refusal::OutOfStep});
  const std::string said = Balance::textGame.at("E06_outOfStep");
  ASSERT_TRUE(settle([&] { return Balance::messageBTStart == said; }));
  EXPECT_EQ(eng::scenes().activeName(), scene::game);  // long enough to read
  ASSERT_TRUE(settle([&] { return eng::scenes().activeName() == scene::menu; }));
  step(2);
  EXPECT_FALSE(RunningGame::get().client);
  EXPECT_FALSE(Balance::onBluetooth);
}

// The host's answer names its game. From a game's menu only that game is played (another is
// refused, named); a device opened without a game plays whichever the host plays.
TEST_F(NetMenuTest, AJoiningDevicePlaysTheHostsGameOrSaysWhichItIs) {
  Host::Config c;
  c.game = "Q73100002";
  c.hash = *gameHash("Q73100002");
  c.seats = {SeatKind::Host, SeatKind::Open};
  c.bind = "127.0.0.1";
  c.port = 0;
  c.startWhenFull = false;
  Host other(c);
  std::string error;
  ASSERT_TRUE(other.listen(error)) << error;
  const std::string address = "127.0.0.1:" + std::to_string(other.port());
  struct Case {
    const char* what;
    const char* menuGame;
    bool adopt;
    bool seated;
  } cases[] = {{"from the menu of another game", "Q73100001", false, false},
               {"from the menu of the host's game", "Q73100002", false, true},
               {"without a game of its own", "", true, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    open("en");
    Balance::GamePath = k.menuGame;
    RunningGame::get().adoptHostGame = k.adopt;
    tapButton("085_ButtonConnect");
    menu->addressInput->setText(address);
    tap(menu->connectButton->gameObject());
    const std::string refused = Balance::textGame.at("068_messageBT_1") + "\nQ73100002";
    ASSERT_TRUE(settle([&] {
      other.update();
      Client* joined = RunningGame::get().client.get();
      return joined && (joined->state() == Client::State::Seated || menu->message->text == refused);
    }));
    EXPECT_EQ(RunningGame::get().client->state() == Client::State::Seated, k.seated);
    if (k.seated) {
      EXPECT_EQ(RunningGame::get().client->game(), "Q73100002");
    }
    RunningGame::get().stop();
    other.update();
  }
}

TEST_F(NetMenuTest, Pictures) {
  const char* dir = std::getenv("VELMORA_NET_SHOTS");
  if (!dir || !*dir) GTEST_SKIP() << "VELMORA_NET_SHOTS is not set";
  const std::filesystem::path out = dir;
  for (const std::string lang : {"en", "ru"}) {
    const bool ru = lang == "ru";
    // The host: its addresses and a device that has joined.
    open(lang);
    menu->nameInput->setText(ru ? "Аня" : "Ann");
    tapButton("086_ButtonCreate");
    auto bob = join(ru ? "Борис" : "Bob");
    ASSERT_TRUE(settle([&] { return bob->state() == Client::State::Seated; }));
    step(3);
    EXPECT_TRUE(eng::renderToPng((out / ("net_host_" + lang + ".png")).string(), 1920, 1080));
    bob.reset();

    // A joining device: the address typed, the seats of the game it joined.
    Host::Config c;
    c.game = "Q73100001";
    c.hash = *gameHash("Q73100001");
    c.seats = {SeatKind::Host, SeatKind::Open, SeatKind::Computer};
    c.name = ru ? "Аня" : "Ann";
    c.bind = "127.0.0.1";
    c.port = 0;
    c.startWhenFull = false;
    Host other(c);
    std::string error;
    ASSERT_TRUE(other.listen(error)) << error;
    open(lang);
    menu->nameInput->setText(ru ? "Вера" : "Vera");
    tapButton("085_ButtonConnect");
    menu->addressInput->setText("127.0.0.1:" + std::to_string(other.port()));
    tap(menu->connectButton->gameObject());
    ASSERT_TRUE(settle([&] {
      other.update();
      return menu->joinSeats->text.find(ru ? "Вера" : "Vera") != std::string::npos;
    }));
    step(3);
    EXPECT_TRUE(eng::renderToPng((out / ("net_join_" + lang + ".png")).string(), 1920, 1080));
    RunningGame::get().stop();
  }
}
