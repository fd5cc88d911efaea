// The messages of network play and their wire form. A message travels as one frame:
//
//   u32 length (big-endian, of everything after it) | u16 protocol version | u8 type | body
//
// Numbers in the body are big-endian; a text is a u8 byte count and that many bytes of UTF-8.
// `decode` is pure: bytes in, a message or a refusal out. It refuses a frame whose length is
// over kMaxFrame before anything is read, and every field outside its range, so what it
// returns is safe to act on as far as the message itself can say; whether a throw or a move
// fits the running game is for the host to check.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "state/rule_set.h"

namespace netplay {

// Version of the protocol spoken by this build: a peer with another version is refused.
constexpr std::uint16_t kProtocolVersion = 2;
// The port a host listens on unless told otherwise.
constexpr std::uint16_t kDefaultPort = 7650;
// Largest frame after the length field; a longer announced length closes the connection.
constexpr std::uint32_t kMaxFrame = 1024;
// Longest player name and game identifier, in bytes.
constexpr size_t kMaxName = 48;
constexpr size_t kMaxGameId = 64;
// Largest point number a move may name (boards are checked against their own size later).
constexpr int kMaxPoint = 9999;

using Hash = std::array<std::uint8_t, 32>;

// Why a host turns a joining device away, or away from a running game; each has a text of
// its own.
enum class Refusal : std::uint8_t {
  OtherGame = 1,     // "068_messageBT_1": another game, or another document of the same game
  SeatsFull = 2,     // "069_messageBT_2"
  Started = 3,       // "070_messageBT_3"
  OtherVersion = 4,  // "071_messageBT_4"
  // "E06_outOfStep": an event of the device that the host's running game refuses; the device's
  // game is no longer the host's, its seat goes to the host's computer. A peer that reads only
  // the reasons above refuses the frame and closes, which it shows as the host's leaving.
  OutOfStep = 5
};
// The text key shown for a refusal; "072_messageBT_5" (the connection failed) for anything else.
const char* refusalText(Refusal r);

// What one seat of a network game is.
enum class SeatKind : std::uint8_t {
  Open = 0,      // waits for a joining device
  Joined = 1,    // played on a joined device
  Computer = 2,  // played by the host's computer
  Host = 3,      // played by a person on the host
  Left = 4       // its device left; the host's computer plays it now
};

// Joining device -> host, first message. An empty game (and a zero hash) asks for the host's game.
struct Hello {
  std::uint16_t version = kProtocolVersion;
  std::string game;
  Hash hash{};
  std::string name;
  bool computer = false;  // the computer of the joining device plays its seat
};
struct Refuse {
  Refusal reason = Refusal::OtherGame;
};
// Host -> joined device: the seat it holds and the game it must have.
struct Welcome {
  std::uint8_t seat = 1;
  std::string game;
  Hash hash{};
};
// Host -> every device: who holds the seats (sent whenever it changes).
struct Seat {
  SeatKind kind = SeatKind::Open;
  bool computer = false;  // a computer plays it (on the host, or on its device)
  std::string name;
};
struct Lobby {
  std::vector<Seat> seats;  // 2 to 4
};
// Host -> every device: the game begins; load it with these rules.
struct Begin {
  state::RuleSet rules;
};
struct Ready {};  // device -> host: the board is built
struct Start {};  // host -> every device: every board is built, the first turn may start
// A turn's events carry the turn they belong to: the number of turn boundaries passed.
struct Throw {
  std::uint32_t turn = 0;
  std::uint8_t seat = 1;
  std::uint8_t value = 1;    // 1..6
  std::uint8_t dclass = 0;   // direction class 0..4
  std::uint8_t variant = 0;  // 0..7
};
struct Move {
  std::uint32_t turn = 0;
  std::uint8_t seat = 1;
  std::uint8_t token = 1;   // 1..8
  std::uint16_t point = 0;  // 0 (automatic move) .. kMaxPoint
};
struct Switch {
  std::uint32_t turn = 0;
  std::uint8_t seat = 1;
};
struct Question {
  std::uint32_t turn = 0;
  std::uint8_t seat = 1;
  std::int16_t question = 0;  // -1: the point names no question
};
struct Answer {
  std::uint32_t turn = 0;
  std::uint8_t seat = 1;
  std::uint8_t answer = 0;
};
struct TurnEnd {  // device -> host: this device has reached the boundary
  std::uint32_t turn = 0;
};
struct Go {  // host -> every device: the turn after the boundary may start
  std::uint32_t turn = 0;
};
struct SeatLeft {  // host -> every device: the host's computer plays the seat from now on
  std::uint8_t seat = 1;
};
struct Finished {};  // device -> host: the game is over here
struct End {};       // host -> every device: the host ended the game
// Either way, when nothing else was sent for a while: the sender is still there.
struct Ping {};

using Message = std::variant<Hello, Refuse, Welcome, Lobby, Begin, Ready, Start, Throw, Move,
                             Switch, Question, Answer, TurnEnd, Go, SeatLeft, Finished, End, Ping>;

// Name of a message kind, for log lines.
const char* messageName(const Message& m);

// The frame of a message, length field included.
std::vector<std::uint8_t> encode(const Message& m);

// What decoding a frame body gave.
struct Decoded {
  std::optional<Message> message;
  std::string error;  // why the body was refused, when message is empty
  // True when the body spoke another protocol version (only a hello is then read, so that
  // the joining device can be told).
  bool otherVersion = false;
};

// Reads the announced length of a frame from its first four bytes; nullopt when it is zero
// or over kMaxFrame.
std::optional<std::uint32_t> frameLength(std::span<const std::uint8_t, 4> header);
// Decodes a frame body (everything after the length field).
Decoded decode(std::span<const std::uint8_t> body);

// True for a name a player may have: 1..kMaxName bytes of UTF-8 without control characters.
bool validName(std::string_view name);
// True for a game name on the wire: ID or SERVER/ID (state::parseGameName), at most kMaxGameId
// bytes.
bool validGameId(std::string_view id);

}  // namespace netplay
