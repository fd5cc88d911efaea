/*
 * Turns a message into the bytes of one frame and back, checking what comes in. encode reserves
 * the length, writes version and type, lets std::visit pick the write overload for the body and
 * then fills in the length. On the other side frameLength judges the first four bytes and decode
 * takes the rest, passing one Reader through read. The Reader remembers its first failure, so
 * fields can be read straight on and decode looks at the outcome before it hands out a message.
 */
#include "netplay/messages.h"

#include <type_traits>

#include "state/game_name.h"

namespace netplay {

namespace {

// Wire numbers of the message kinds, in the order of the variant.
enum class Type : std::uint8_t {
  // Each number is the variant index plus one: Hello is index 0 and travels as 1, Ping is index 17
  // and travels as 18. encode computes the number from the index without using this enum, so both
  // orders must change together.
  Hello = 1,
  Refuse,
  Welcome,
  Lobby,
  Begin,
  Ready,
  Start,
  Throw,
  Move,
  Switch,
  Question,
  Answer,
  TurnEnd,
  Go,
  SeatLeft,
  Finished,
  End,
  Ping
};

class Writer {
 public:
  // Keeps the low eight bits and drops the rest, which u16 relies on: 300 (0x012C) goes out as
  // 0x01, then 0x2C.
  void u8(std::uint32_t v) { out.push_back(static_cast<std::uint8_t>(v)); }
  void u16(std::uint32_t v) {
    u8(v >> 8);
    u8(v);
  }
  void u32(std::uint32_t v) {
    u16(v >> 16);
    u16(v & 0xFFFF);
  }
  // The count is one byte and counts bytes, not characters, so at most 255 bytes of the text are
  // written.
  void text(std::string_view s) {
    const size_t n = s.size() > 255 ? 255 : s.size();
    u8(static_cast<std::uint32_t>(n));
    out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  }
  void hash(const Hash& h) { out.insert(out.end(), h.begin(), h.end()); }
  std::vector<std::uint8_t> out;
};

// Reads fields in order; the first field that does not fit leaves the reader failed, and every
// later read gives zero.
class Reader {
 public:
  // Holds a view, not a copy: the bytes must outlive the reader.
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
  std::uint32_t u8() {
    if (!need(1)) return 0;
    return in_[pos_++];
  }
  std::uint32_t u16() {
    // The high byte is read in a statement of its own because C++ does not fix the order in which
    // the operands of | are evaluated. u32 does the same with its halves.
    const std::uint32_t hi = u8();
    return (hi << 8) | u8();
  }
  std::uint32_t u32() {
    const std::uint32_t hi = u16();
    return (hi << 16) | u16();
  }
  std::string text() {
    const size_t n = u8();
    // A zero count passes here and gives an empty text. If the count itself could not be read, the
    // reader has already failed and need() refuses.
    if (!need(n)) return {};
    std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return s;
  }
  Hash hash() {
    Hash h{};
    if (!need(h.size())) return h;
    for (auto& b : h) b = in_[pos_++];
    return h;
  }
  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == in_.size(); }
  void fail(std::string why) {
    // Only the first reason is kept, since later failures may merely follow from it.
    if (ok_) error_ = std::move(why);
    ok_ = false;
  }
  const std::string& error() const { return error_; }

 private:
  bool need(size_t n) {
    if (!ok_) return false;
    // pos_ moves only after this check has passed, so it stays within the size and the subtraction
    // cannot wrap.
    if (in_.size() - pos_ < n) {
      fail("the message ends inside a field");
      return false;
    }
    return true;
  }
  std::span<const std::uint8_t> in_;
  size_t pos_ = 0;
  bool ok_ = true;
  std::string error_;
};

bool inRange(std::uint32_t v, std::uint32_t lo, std::uint32_t hi) {
  return v >= lo && v <= hi;
}

// Checks a field; a value outside fails the reader with the field's name.
std::uint32_t field(Reader& r, std::uint32_t v, std::uint32_t lo, std::uint32_t hi,
                    const char* name) {
  // The value is returned even when it is out of range; callers may store it, but must not act on
  // it until r.ok() has been asked.
  if (r.ok() && !inRange(v, lo, hi))
    r.fail(std::string(name) + " " + std::to_string(v) + " is outside " + std::to_string(lo) +
           ".." + std::to_string(hi));
  return v;
}

std::uint8_t seatField(Reader& r) {
  return static_cast<std::uint8_t>(field(r, r.u8(), 1, 4, "seat"));
}

bool flag(Reader& r, const char* name) {
  return field(r, r.u8(), 0, 1, name) == 1;
}

// The write overloads put fields in exactly the order in which read takes them, so a change to one
// needs the same change in the other. They check no ranges; the receiving side does.
void write(Writer& w, const Hello& m) {
  w.text(m.game);
  w.hash(m.hash);
  w.text(m.name);
  w.u8(m.computer ? 1 : 0);
}
void write(Writer& w, const Refuse& m) {
  w.u8(static_cast<std::uint8_t>(m.reason));
}
void write(Writer& w, const Welcome& m) {
  w.u8(m.seat);
  w.text(m.game);
  w.hash(m.hash);
}
void write(Writer& w, const Lobby& m) {
  w.u8(static_cast<std::uint32_t>(m.seats.size()));
  for (const Seat& s : m.seats) {
    w.u8(static_cast<std::uint8_t>(s.kind));
    w.u8(s.computer ? 1 : 0);
    w.text(s.name);
  }
}
void write(Writer& w, const Begin& m) {
  w.u8(m.rules.modern ? 1 : 0);
  w.u8(m.rules.strict ? 1 : 0);
  w.u8(m.rules.autoMove ? 1 : 0);
}
void write(Writer&, const Ready&) {}
void write(Writer&, const Start&) {}
void write(Writer& w, const Throw& m) {
  w.u32(m.turn);
  w.u8(m.seat);
  w.u8(m.value);
  w.u8(m.dclass);
  w.u8(m.variant);
}
void write(Writer& w, const Move& m) {
  w.u32(m.turn);
  w.u8(m.seat);
  w.u8(m.token);
  w.u16(m.point);
}
void write(Writer& w, const Switch& m) {
  w.u32(m.turn);
  w.u8(m.seat);
}
void write(Writer& w, const Question& m) {
  w.u32(m.turn);
  w.u8(m.seat);
  // The sign survives the trip as two's complement: -1 is written as 65535, and read casts it back
  // to -1.
  w.u16(static_cast<std::uint16_t>(m.question));
}
void write(Writer& w, const Answer& m) {
  w.u32(m.turn);
  w.u8(m.seat);
  w.u8(m.answer);
}
void write(Writer& w, const TurnEnd& m) {
  w.u32(m.turn);
}
void write(Writer& w, const Go& m) {
  w.u32(m.turn);
}
void write(Writer& w, const SeatLeft& m) {
  w.u8(m.seat);
}
void write(Writer&, const Finished&) {}
void write(Writer&, const End&) {}
void write(Writer&, const Ping&) {}

// Builds the message even from a failed reader, whose remaining fields come out as zero or empty.
// The result counts only while r.ok() holds; decode drops it otherwise.
Message read(Reader& r, Type t) {
  switch (t) {
    case Type::Hello: {
      Hello m;
      m.game = r.text();
      m.hash = r.hash();
      m.name = r.text();
      m.computer = flag(r, "computer");
      // An empty game is let through here, as it asks for the host's own game. Welcome has no such
      // exception.
      if (r.ok() && !m.game.empty() && !validGameId(m.game))
        r.fail("the game identifier is malformed");
      if (r.ok() && !validName(m.name)) r.fail("the player name is empty, too long or not text");
      return m;
    }
    case Type::Refuse:
      return Refuse{static_cast<Refusal>(field(r, r.u8(), 1, 5, "reason"))};
    case Type::Welcome: {
      Welcome m;
      m.seat = seatField(r);
      m.game = r.text();
      m.hash = r.hash();
      if (r.ok() && !validGameId(m.game)) r.fail("the game identifier is malformed");
      return m;
    }
    case Type::Lobby: {
      Lobby m;
      const std::uint32_t n = field(r, r.u8(), 2, 4, "seat count");
      // Testing r.ok() first means a refused count reads no seats at all: a count of 200 ends the
      // loop before it starts. A bad seat ends it as well.
      for (std::uint32_t i = 0; r.ok() && i < n; ++i) {
        Seat s;
        s.kind = static_cast<SeatKind>(field(r, r.u8(), 0, 4, "seat kind"));
        s.computer = flag(r, "computer");
        s.name = r.text();
        if (r.ok() && !s.name.empty() && !validName(s.name)) r.fail("a seat's name is not text");
        m.seats.push_back(std::move(s));
      }
      return m;
    }
    case Type::Begin: {
      Begin m;
      m.rules.modern = flag(r, "modern");
      m.rules.strict = flag(r, "strict");
      m.rules.autoMove = flag(r, "auto");
      return m;
    }
    case Type::Ready:
      return Ready{};
    case Type::Start:
      return Start{};
    case Type::Throw: {
      Throw m;
      m.turn = r.u32();
      m.seat = seatField(r);
      m.value = static_cast<std::uint8_t>(field(r, r.u8(), 1, 6, "value"));
      m.dclass = static_cast<std::uint8_t>(field(r, r.u8(), 0, 4, "direction class"));
      m.variant = static_cast<std::uint8_t>(field(r, r.u8(), 0, 7, "variant"));
      return m;
    }
    case Type::Move: {
      Move m;
      m.turn = r.u32();
      m.seat = seatField(r);
      m.token = static_cast<std::uint8_t>(field(r, r.u8(), 1, 8, "token"));
      m.point = static_cast<std::uint16_t>(field(r, r.u16(), 0, kMaxPoint, "point"));
      // Each seat owns two tokens, its own number and that plus four: seat 2 may move tokens 2 and
      // 6, and token 3 is refused.
      if (r.ok() && m.token != m.seat && m.token != m.seat + 4)
        r.fail("the token is not the seat's");
      return m;
    }
    case Type::Switch: {
      Switch m;
      m.turn = r.u32();
      m.seat = seatField(r);
      return m;
    }
    case Type::Question: {
      Question m;
      m.turn = r.u32();
      m.seat = seatField(r);
      m.question = static_cast<std::int16_t>(r.u16());
      // Wire values from 32768 up turn negative in the cast: 65535 becomes -1 and passes, 40000
      // becomes -25536 and is refused.
      if (r.ok() && m.question < -1)
        r.fail("question " + std::to_string(m.question) + " is negative");
      return m;
    }
    case Type::Answer: {
      Answer m;
      m.turn = r.u32();
      m.seat = seatField(r);
      m.answer = static_cast<std::uint8_t>(r.u8());
      return m;
    }
    case Type::TurnEnd:
      return TurnEnd{r.u32()};
    case Type::Go:
      return Go{r.u32()};
    case Type::SeatLeft:
      return SeatLeft{seatField(r)};
    case Type::Finished:
      return Finished{};
    case Type::End:
      return End{};
    case Type::Ping:
      return Ping{};
  }
  // decode admits only numbers the variant has, so this is reached only if a kind lacks its case
  // above. The End is a filler that the failed reader keeps from being used.
  r.fail("unknown message type");
  return End{};
}

}  // namespace

const char* refusalText(Refusal r) {
  switch (r) {
    case Refusal::OtherGame:
      return "068_messageBT_1";
    case Refusal::SeatsFull:
      return "069_messageBT_2";
    case Refusal::Started:
      return "070_messageBT_3";
    case Refusal::OtherVersion:
      return "071_messageBT_4";
    case Refusal::OutOfStep:
      return "E06_outOfStep";
  }
  return "072_messageBT_5";
}

const char* messageName(const Message& m) {
  // Indexed by the variant's index, so the names must stay in the order of its alternatives.
  static const char* const names[] = {"hello",    "refuse", "welcome",  "lobby", "begin",
                                      "ready",    "start",  "throw",    "move",  "switch",
                                      "question", "answer", "turn end", "go",    "seat left",
                                      "finished", "end",    "ping"};
  return names[m.index()];
}

// A Ready, which has no body, becomes seven bytes: 0 0 0 3 for the length, 0 2 for the version and
// 6 for the type.
std::vector<std::uint8_t> encode(const Message& m) {
  Writer w;
  w.u32(0);  // the length, filled in below
  w.u16(kProtocolVersion);
  w.u8(static_cast<std::uint32_t>(m.index() + 1));
  std::visit([&w](const auto& body) { write(w, body); }, m);
  if (const auto* hello = std::get_if<Hello>(&m)) {
    // A hello may speak another version (tests of the refusal): its header says so.
    w.out[4] = static_cast<std::uint8_t>(hello->version >> 8);
    w.out[5] = static_cast<std::uint8_t>(hello->version);
  }
  // The length leaves out its own four bytes, so it can only be known once the body is written.
  const auto n = static_cast<std::uint32_t>(w.out.size() - 4);
  for (int i = 0; i < 4; ++i)
    w.out[static_cast<size_t>(i)] = static_cast<std::uint8_t>(n >> (24 - 8 * i));
  return w.out;
}

std::optional<std::uint32_t> frameLength(std::span<const std::uint8_t, 4> h) {
  const std::uint32_t n = (std::uint32_t(h[0]) << 24) | (std::uint32_t(h[1]) << 16) |
                          (std::uint32_t(h[2]) << 8) | std::uint32_t(h[3]);
  // Three bytes are the least a frame can hold: two of version and one of type.
  if (n < 3 || n > kMaxFrame) return std::nullopt;
  return n;
}

Decoded decode(std::span<const std::uint8_t> body) {
  Decoded d;
  Reader r(body);
  const std::uint32_t version = r.u16();
  const std::uint32_t type = r.u8();
  if (!r.ok()) {
    d.error = "the message is shorter than its header";
    return d;
  }
  // Checked before the type and body, because another version may number and lay out its messages
  // differently.
  if (version != kProtocolVersion) {
    d.otherVersion = true;
    d.error = "protocol version " + std::to_string(version) + ", this build speaks " +
              std::to_string(kProtocolVersion);
    return d;
  }
  if (type < 1 || type > std::variant_size_v<Message>) {
    d.error = "unknown message type " + std::to_string(type);
    return d;
  }
  Message m = read(r, static_cast<Type>(type));
  // Leftover bytes mean the sender laid the message out differently, so the fields read so far are
  // not accepted either.
  if (r.ok() && !r.atEnd()) r.fail("the message has bytes after its last field");
  if (!r.ok()) {
    d.error = std::string(messageName(m)) + ": " + r.error();
    return d;
  }
  d.message = std::move(m);
  return d;
}

// Walks the name one character at a time: the lead byte gives the sequence length and first bits,
// and each following byte adds six more.
bool validName(std::string_view name) {
  if (name.empty() || name.size() > kMaxName) return false;
  // Well-formed UTF-8 without control characters.
  size_t i = 0;
  while (i < name.size()) {
    const auto c = static_cast<unsigned char>(name[i]);
    size_t len = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) return false;
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the name is refused before its missing bytes are touched.
    if (i + len > name.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(name[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // The bytes C3 A9 start with 3 and then give (3 << 6) | 0x29, which is 0xE9.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest code point each length may carry, indexed by len. C0 80 decodes to 0, below the
    // 0x80 for two bytes, so this overlong form is refused. The same test refuses surrogates and
    // values past the end of Unicode.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x80 && cp < 0xA0) return false;  // C1 controls
    i += len;
  }
  return true;
}

bool validGameId(std::string_view id) {
  return id.size() <= kMaxGameId && state::parseGameName(id).has_value();
}

}  // namespace netplay
