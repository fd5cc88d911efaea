// The wire form of network messages: every message reads back as written, and the decoder
// refuses what a peer could send to break a device: lengths over the cap, cut fields,
// trailing bytes, values outside their fields, names that are no text, other versions.
#include "netplay/messages.h"

#include <gtest/gtest.h>

#include <span>

using namespace netplay;

namespace {

// Takes off the four length bytes that begin a frame. The frame must have at least those four.
std::vector<std::uint8_t> bodyOf(const std::vector<std::uint8_t>& frame) {
  return {frame.begin() + 4, frame.end()};
}

// Goes the way a reader of a stream goes: the length from the first four bytes, then the body. The
// length counts only what follows it, hence the 4 taken off the frame's size.
Decoded decodeFrame(const std::vector<std::uint8_t>& frame) {
  std::span<const std::uint8_t, 4> head(frame.data(), 4);
  EXPECT_TRUE(frameLength(head).has_value());
  EXPECT_EQ(*frameLength(head), frame.size() - 4);
  return decode(bodyOf(frame));
}

}  // namespace

TEST(NetMessages, EveryMessageReadsBackAsWritten) {
  Hash h{};
  // Each byte differs from the others, 0, 7, 14 and so on up to 31 * 7 = 217, so a hash written
  // out of order or shifted would show.
  for (size_t i = 0; i < h.size(); ++i) h[i] = static_cast<std::uint8_t>(i * 7);
  // Some values sit where a narrower field would fail: turn 70000 does not fit in 16 bits, 9999 is
  // the largest point, and the question's -1 needs a sign.
  const std::vector<Message> all = {
      Hello{kProtocolVersion, "Q73100001", h, "Аня", true},
      Hello{kProtocolVersion, "", Hash{}, "Bob", false},
      Refuse{Refusal::SeatsFull},
      Refuse{Refusal::OutOfStep},
      Welcome{3, "Q73100002", h},
      Lobby{{{SeatKind::Joined, false, "Ann"},
             {SeatKind::Computer, true, ""},
             {SeatKind::Left, true, "Bob"}}},
      Begin{{true, true, false}},
      Ready{},
      Start{},
      Throw{70000, 2, 6, 4, 7},
      Move{12, 3, 7, 9999},
      Switch{5, 4},
      Question{9, 1, -1},
      Question{9, 1, 321},
      Answer{9, 1, 3},
      TurnEnd{4},
      Go{5},
      SeatLeft{2},
      Finished{},
      End{},
  };
  // The index shows that the type survived, and the bytes written again show the fields, so no
  // message needs a comparison of its own.
  for (const Message& m : all) {
    SCOPED_TRACE(messageName(m));
    const Decoded d = decodeFrame(encode(m));
    ASSERT_TRUE(d.message) << d.error;
    EXPECT_EQ(d.message->index(), m.index());
    // Written again, the decoded message gives the same bytes.
    EXPECT_EQ(encode(*d.message), encode(m));
  }
}

TEST(NetMessages, FrameLengthIsCappedBeforeAnythingIsRead) {
  // The head is a big-endian number: {0, 0, 4, 0} is 4 * 256 = 1024 and still allowed, {0, 0, 4,
  // 1} is 1025 and refused. The least is 3, two bytes of version and one of type.
  struct Case {
    std::array<std::uint8_t, 4> head;
    bool ok;
  } cases[] = {
      {{0, 0, 0, 0}, false},                        // nothing to read
      {{0, 0, 0, 2}, false},                        // shorter than version and type
      {{0, 0, 0, 3}, true},  {{0, 0, 4, 0}, true},  // kMaxFrame exactly
      {{0, 0, 4, 1}, false}, {{0xFF, 0xFF, 0xFF, 0xFF}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frameLength(std::span<const std::uint8_t, 4>(c.head)).has_value(), c.ok)
        << int(c.head[2]) << " " << int(c.head[3]);
}

TEST(NetMessages, MalformedBodiesAreRefusedWithTheReason) {
  // A body is version (2 bytes), type, fields. Type 8 is a throw: turn, seat, value, class,
  // variant.
  auto throwBody = [](int seat, int value, int dclass, int variant) {
    // The turn takes the four zeros after the type. The fields are written by hand, so a body can
    // hold values no valid message has.
    return std::vector<std::uint8_t>{0,
                                     kProtocolVersion,
                                     8,
                                     0,
                                     0,
                                     0,
                                     0,
                                     std::uint8_t(seat),
                                     std::uint8_t(value),
                                     std::uint8_t(dclass),
                                     std::uint8_t(variant)};
  };
  // Game and name each follow a byte with their length, with 32 bytes of hash between them and a
  // flag at the end. The body is complete apart from the text under test, so the refusal is about
  // that text.
  auto helloBody = [](std::string game, std::string name) {
    std::vector<std::uint8_t> b{0, kProtocolVersion, 1, std::uint8_t(game.size())};
    b.insert(b.end(), game.begin(), game.end());
    b.insert(b.end(), 32, 0);
    b.push_back(std::uint8_t(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    b.push_back(0);
    return b;
  };
  // The reason must occur in the error, so a body refused for some other cause fails the test. Two
  // numbers worked out: 0x27 0x10 is 10000, one over the largest point, and 0xFF 0xFE read as
  // signed is -2, one below the -1 that a question may carry.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> body;
    const char* reason;
  } cases[] = {
      {"value 7", throwBody(1, 7, 0, 0), "value 7 is outside 1..6"},
      {"value 0", throwBody(1, 0, 0, 0), "value 0 is outside 1..6"},
      {"direction class 5", throwBody(1, 3, 5, 0), "direction class 5"},
      {"variant 8", throwBody(1, 3, 0, 8), "variant 8"},
      {"seat 0", throwBody(0, 3, 0, 0), "seat 0"},
      {"seat 5", throwBody(5, 3, 0, 0), "seat 5"},
      {"cut inside a field", {0, kProtocolVersion, 8, 0, 0}, "ends inside a field"},
      {"bytes after the last field",
       [&] {
         auto b = throwBody(1, 3, 0, 0);
         b.push_back(0);
         return b;
       }(),
       "bytes after its last field"},
      {"unknown type", {0, kProtocolVersion, 99}, "unknown message type 99"},
      {"type 0", {0, kProtocolVersion, 0}, "unknown message type 0"},
      {"header only in part", {0, kProtocolVersion}, "shorter than its header"},
      {"point over the largest",
       {0, kProtocolVersion, 9, 0, 0, 0, 0, 1, 1, 0x27, 0x10},
       "point 10000"},
      {"another seat's token", {0, kProtocolVersion, 9, 0, 0, 0, 0, 1, 2, 0, 5}, "not the seat's"},
      {"question below -1", {0, kProtocolVersion, 11, 0, 0, 0, 0, 1, 0xFF, 0xFE}, "negative"},
      {"refusal reason 9", {0, kProtocolVersion, 2, 9}, "reason 9"},
      {"refusal reason 6, past the last", {0, kProtocolVersion, 2, 6}, "reason 6"},
      {"lobby of one seat", {0, kProtocolVersion, 4, 1, 0, 0, 0}, "seat count 1"},
      {"flag 2", {0, kProtocolVersion, 5, 2, 0, 0}, "modern 2"},
      {"name with a control character", helloBody("Q1", "a\nb"), "player name"},
      {"name that is no UTF-8", helloBody("Q1", "\xC3\x28"), "player name"},
      {"empty name", helloBody("Q1", ""), "player name"},
      {"name over 48 bytes", helloBody("Q1", std::string(49, 'x')), "player name"},
      {"game with a slash", helloBody("../etc", "Ann"), "game identifier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Decoded d = decode(c.body);
    EXPECT_FALSE(d.message);
    // These bodies all carry the current version, so none may be taken for a peer of another one.
    EXPECT_FALSE(d.otherVersion);
    EXPECT_NE(d.error.find(c.reason), std::string::npos) << d.error;
  }
}

TEST(NetMessages, AnotherVersionIsToldApart) {
  Hello h;
  // Only the version differs from a good greeting. A device needs this told apart from damage,
  // because it has a text of its own for the player, as the refusals in RoomTest show.
  h.version = kProtocolVersion + 1;
  h.name = "Ann";
  const Decoded d = decode(bodyOf(encode(h)));
  EXPECT_FALSE(d.message);
  EXPECT_TRUE(d.otherVersion);
}
