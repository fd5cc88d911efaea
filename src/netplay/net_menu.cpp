/*
 * Runs the lobby in which a player creates or joins a network game, on the local network or over
 * the Internet. create() and connect() first end the running game, then build a Host or a Client,
 * give it an onBegin callback that enters the game, and hand it to RunningGame, which owns it from
 * then on. update() reads that shared state each frame to refresh the announcement of an open
 * lobby, the games heard, the seat lines and the messages. Widget pointers may be null and are
 * tested before use.
 */
#include "netplay/net_menu.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/builders.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "frontend/sound_manager.h"
#include "netplay/broker_config.h"
#include "netplay/discovery.h"
#include "netplay/document_hash.h"
#include "netplay/local_addresses.h"
#include "netplay/network.h"
#include "netplay/room.h"
#include "netplay/running_game.h"
#include "state/balance.h"
#include "state/rule_set.h"
#include "state/scene_names.h"
#include "state/text.h"

namespace netplay {

namespace {

std::string hexColor(const eng::Color& c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

// The host is asked first, then the client; null means there is no game. The pointer is borrowed,
// so it must not be kept across RunningGame::stop(), which destroys both.
const std::vector<Seat>* currentSeats() {
  RunningGame& r = RunningGame::get();
  if (r.host) return &r.host->seats();
  if (r.client) return &r.client->seats();
  return nullptr;
}

// Reads "ADDRESS[:PORT]" typed by the player.
bool readAddress(const std::string& typed, std::string& address, std::uint16_t& port) {
  const size_t colon = typed.find(':');
  address = typed.substr(0, colon);
  port = kDefaultPort;
  if (colon != std::string::npos) {
    const std::string p = typed.substr(colon + 1);
    // Digits only and five at most, so std::stoi can neither throw nor overflow; "99999" gets
    // through here and is refused by the range test below.
    if (p.empty() || p.size() > 5 || p.find_first_not_of("0123456789") != std::string::npos)
      return false;
    const int v = std::stoi(p);
    if (v < 1 || v > 65535) return false;
    port = static_cast<std::uint16_t>(v);
  }
  // The error_code overload reports bad text instead of throwing. A host name does not parse, so
  // only a literal IPv4 address passes.
  asio::error_code ec;
  const asio::ip::address a = asio::ip::make_address(address, ec);
  return !ec && a.is_v4();
}

}  // namespace

void NetMenu::start() {
  // The engine's per-frame hooks are installed here, outside the frame's hook loop: the
  // buttons that create or join a game run inside it, where a new hook cannot be added.
  pollEveryFrame();
  // Coming back to the panel ends a game that was left.
  RunningGame::get().stop();
  if (nameInput)
    nameInput->setTextWithoutNotify(Balance::namePlayer.empty() ? "Player" : Balance::namePlayer);
  setMode(RunningGame::get().internet);
  show(choicePanel);
  setHelp(false);
}

// Only a change of mode ends the running game and returns to the choice panel; a call with the
// mode in use just repaints the widgets.
void NetMenu::setMode(bool internet) {
  if (internet != internet_) {
    RunningGame::get().stop();
    show(choicePanel);
    say("");
  }
  internet_ = internet;
  // The mode in use reads dark on its light button, the other light.
  for (eng::ui::Button* b : {localMode, internetMode})
    if (b)
      if (eng::ui::Text* t = eng::ui::labelOf(b->gameObject()))
        t->color = (b == internetMode) == internet ? eng::Color{24, 28, 38, 255}
                                                   : eng::Color{130, 136, 150, 255};
  if (addressLabel) addressLabel->text = state::text(internet ? "102_internet" : "103_ipserver");
  if (addressInput) {
    // Each mode shows its own remembered text, which connect() updates once it has accepted the
    // typed one; anything typed but not connected with is replaced here.
    addressInput->setTextWithoutNotify(internet ? RunningGame::get().roomCode : Balance::ipServer);
    if (addressInput->placeholder)
      addressInput->placeholder->text = internet ? "XXXX-XXXX" : state::text("103_ipserver");
  }
}

void NetMenu::show(eng::GameObject* panel) {
  for (eng::GameObject* p : {choicePanel, hostPanel, joinPanel})
    if (p) p->setActive(p == panel);
}

void NetMenu::setHelp(bool on) {
  if (helpPanel) helpPanel->setActive(on);
}

void NetMenu::say(const std::string& textKey) {
  Balance::messageBT = textKey.empty() ? std::string() : state::text(textKey);
  if (message) message->text = Balance::messageBT;
}

std::string NetMenu::seatLines() {
  const std::vector<Seat>* seats = currentSeats();
  if (!seats) return "";
  std::string out;
  for (size_t i = 0; i < seats->size(); ++i) {
    const Seat& s = (*seats)[i];
    std::string who;
    switch (s.kind) {
      case SeatKind::Open:
        who = "...";
        break;
      case SeatKind::Computer:
        who = "AI";
        break;
      case SeatKind::Left:
        who = s.name + " (AI)";
        break;
      default:
        who = s.name + (s.computer ? " (AI)" : "");
    }
    // Colours are indexed by seat number from 1 and the vector from 0, so the first seat takes
    // myColorFishka[1] and is printed as 1.
    out += "<color=" + hexColor(Balance::myColorFishka[i + 1]) + ">" + std::to_string(i + 1) +
           "</color>  " + who + "\n";
  }
  return out;
}

// Opens a lobby with this device as the host. The new Host stays in a local unique_ptr until
// listen() has succeeded, so an early return destroys it and leaves RunningGame without a game.
void NetMenu::create() {
  RunningGame& r = RunningGame::get();
  r.stop();
  say("");
  if (nameInput && validName(nameInput->text())) Balance::namePlayer = nameInput->text();
  if (Balance::namePlayer.empty()) Balance::namePlayer = "Player";
  const std::optional<Hash> hash = gameHash(storedGameName());
  if (!hash) return say("068_messageBT_1");
  Host::Config c;
  c.game = storedGameName();
  c.hash = *hash;
  c.name = Balance::namePlayer;
  c.rules = state::RuleSet::stored().played();
  c.startWhenFull = false;
  // Seat 1 is this device's player (or its computer); the other persons' seats wait for
  // devices, the computer's seats are played here.
  for (int s = 1; s <= Balance::numPlayers && s <= 4; ++s) {
    // onAI is indexed by seat number, so slot 0 is not read. With numPlayers 3 and only onAI[2]
    // set to 1 the seats become Host, Computer, Open; with onAI[1] also 1 the first is Computer
    // instead of Host.
    const bool computer = Balance::onAI[static_cast<size_t>(s)] == 1;
    c.seats.push_back(computer ? SeatKind::Computer : s == 1 ? SeatKind::Host : SeatKind::Open);
  }
  while (c.seats.size() < 2) c.seats.push_back(SeatKind::Open);
  std::string error;
  if (internet_) {
    c.internet = configuredBroker(error);
    if (!c.internet) {
      eng::log("netplay: " + error);
      return say("072_messageBT_5");
    }
    auto host = std::make_unique<Host>(c);
    if (!host->listen(error)) {
      eng::log("netplay: " + error);
      return say("072_messageBT_5");
    }
    // The callback is stored in the Host it points to, and moving the unique_ptr into RunningGame
    // leaves the object's address unchanged, so h stays valid. This device enters as server in
    // seat 1.
    host->onBegin = [h = host.get()](const Begin& b) {
      RunningGame::get().enterGame(h->seats(), b, true, 1, Balance::namePlayer);
    };
    if (addresses) addresses->text = "...";  // the code, once the room is open
    r.host = std::move(host);
    Balance::isServer = true;
    return show(hostPanel);
  }
  c.port = r.hostPort.value_or(kDefaultPort);
  auto host = std::make_unique<Host>(c);
  if (!host->listen(error)) {
    // The usual port is taken (another game on this device): any free one will do. A port
    // the player asked for is not swapped for another.
    c.port = 0;
    // A new Host is needed because the port is handed over at construction. When the player asked
    // for a port, the || below stops before a second listen().
    if (!r.hostPort) host = std::make_unique<Host>(c);
    if (r.hostPort || !host->listen(error)) {
      eng::log("netplay: " + error);
      return say("072_messageBT_5");
    }
  }
  host->onBegin = [h = host.get()](const Begin& b) {
    RunningGame::get().enterGame(h->seats(), b, true, 1, Balance::namePlayer);
  };
  // Other devices of the local network find the lobby without its address.
  dnssd::Game g;
  g.game = c.game;
  g.name = c.name;
  g.version = kProtocolVersion;
  // Asked of the host rather than taken from c.port, which is 0 after the fallback above.
  g.port = host->port();
  g.freeSeats = static_cast<int>(std::count(c.seats.begin(), c.seats.end(), SeatKind::Open));
  announcer_ = std::make_unique<Announcer>(g, discoveryInterfaces(c.bind));
  std::string where;
  for (const std::string& a : localAddresses())
    where += a + ":" + std::to_string(host->port()) + "\n";
  if (where.empty()) where = "127.0.0.1:" + std::to_string(host->port()) + "\n";
  if (addresses) addresses->text = where;
  r.host = std::move(host);
  Balance::isServer = true;
  show(hostPanel);
}

// Defined here because the header only forward-declares Announcer and Browser, and unique_ptr
// needs the complete types to destroy them.
NetMenu::NetMenu() = default;
NetMenu::~NetMenu() = default;

void NetMenu::showConnect() {
  RunningGame::get().stop();
  say("");
  show(joinPanel);
  if (!internet_ && !browser_) browser_ = std::make_unique<Browser>();
}

void NetMenu::showHeard() {
  // Games are listed only on the active join panel, in local mode and before a client exists, so
  // the buttons disappear once connect() has made one.
  const bool listing =
      browser_ && !internet_ && joinPanel && joinPanel->activeSelf() && !RunningGame::get().client;
  if (browser_) browser_->update();
  heardAddresses_.clear();
  for (size_t i = 0; i < heardButtons.size(); ++i) {
    eng::ui::Button* b = heardButtons[i];
    if (!b) continue;
    const bool shown = listing && i < browser_->games().size();
    if (b->gameObject().activeSelf() != shown) b->gameObject().setActive(shown);
    if (!shown) continue;
    const dnssd::Game& g = browser_->games()[i].game;
    heardAddresses_.push_back(hostLine(g).substr(0, hostLine(g).find(' ')));
    const std::string label = g.name + " - " + g.game + ", " + std::to_string(g.freeSeats) + " " +
                              state::text("G10_freeSeats");
    if (eng::ui::Text* t = eng::ui::labelOf(b->gameObject()); t && t->text != label)
      t->text = label;
  }
}

// Refreshes first, so that i is checked against the current list and an index past its end does
// nothing. The address goes through the input field, which makes connect() treat it like a typed
// one.
void NetMenu::joinHeard(size_t i) {
  showHeard();
  if (i >= heardAddresses_.size() || !addressInput) return;
  addressInput->setText(heardAddresses_[i]);
  connect();
}

void NetMenu::connect() {
  RunningGame& r = RunningGame::get();
  r.stop();
  say("");
  if (nameInput && validName(nameInput->text())) Balance::namePlayer = nameInput->text();
  if (Balance::namePlayer.empty()) Balance::namePlayer = "Player";
  Client::Config c;
  if (internet_) {
    const std::string typed = addressInput ? addressInput->text() : r.roomCode;
    const std::optional<std::string> code = room::readCode(typed);
    if (!code) return say("072_messageBT_5");
    std::string error;
    c.internet = configuredBroker(error);
    if (!c.internet) {
      eng::log("netplay: " + error);
      return say("072_messageBT_5");
    }
    c.room = *code;
    r.roomCode = *code;
  } else {
    const std::string typed = addressInput ? addressInput->text() : Balance::ipServer;
    if (!readAddress(typed, c.address, c.port)) return say("072_messageBT_5");
    Balance::ipServer = typed;
  }
  c.name = Balance::namePlayer;
  c.computer = r.joinWithComputer;
  // The host's answer names its game; this device plays it when it holds the same one (and,
  // from a game's menu, when it is that game).
  if (r.adoptHostGame)
    c.hashOf = [](const std::string& game) { return gameHash(game); };
  else
    c.hashOf = [mine = storedGameName()](const std::string& game) {
      return game == mine ? gameHash(game) : std::nullopt;
    };
  auto client = std::make_unique<Client>(c);
  // Taken before the move below empties client. The callback needs it, and so does connect(),
  // which comes last so that RunningGame already owns the client by then.
  Client* raw = client.get();
  client->onBegin = [raw](const Begin& b) {
    RunningGame::get().enterGame(raw->seats(), b, false, raw->seat(), Balance::namePlayer);
  };
  r.client = std::move(client);
  Balance::isServer = false;
  say("074_messageBTStart_2");
  raw->connect();
}

std::string NetMenu::failureLine(const Client& c) const {
  std::string line = state::text(c.failureText());
  // Another game: say which one the host plays.
  if (c.failureText() == "068_messageBT_1" && !c.offeredGame().empty())
    line += "\n" + c.offeredGame();
  return line;
}

// Ignored without a host or once the game has begun, so a second press does not start it again.
void NetMenu::startGame() {
  RunningGame& r = RunningGame::get();
  if (r.host && !r.host->begun()) r.host->start();
}

void NetMenu::back() {
  RunningGame::get().stop();
  // Opened from the command line no game has been read (a refused join, say): its menu would
  // have nothing to show, so the way back is the catalogue.
  eng::loadScene(Balance::gamename.empty() ? scene::select : scene::menu);
}

void NetMenu::update() {
  RunningGame& r = RunningGame::get();
  if (announcer_) {
    if (!r.host || r.host->begun()) {
      announcer_.reset();  // says goodbye
    } else {
      announcer_->setFreeSeats(
          static_cast<int>(std::count_if(r.host->seats().begin(), r.host->seats().end(),
                                         [](const Seat& s) { return s.kind == SeatKind::Open; })));
      announcer_->update();
    }
  }
  showHeard();
  const std::string lines = seatLines();
  if (hostSeats && r.host) hostSeats->text = lines;
  // Room "ABCDEFGH" reads "ABCD-EFGH"; readCode() drops the dash again when it is typed.
  if (r.host && internet_ && addresses) {
    // The room's code, as the other players type it, once devices can find the room.
    const std::string shown =
        r.host->open() ? r.host->room().substr(0, 4) + "-" + r.host->room().substr(4) : "...";
    if (addresses->text != shown) addresses->text = shown;
    if (r.host->lost() && message && message->text != state::text("072_messageBT_5"))
      say("072_messageBT_5");
  }
  if (joinSeats) joinSeats->text = r.client ? lines : "";
  if (r.client) {
    using State = Client::State;
    const State s = r.client->state();
    // Written directly rather than through say(), which takes a single text key and could not
    // carry the game's name that failureLine() may add.
    if (s == State::Failed && message && message->text != failureLine(*r.client))
      message->text = failureLine(*r.client);
    else if (s == State::Seated && message && message->text != state::text("063_waiting"))
      say("063_waiting");
  }
}

}  // namespace netplay
