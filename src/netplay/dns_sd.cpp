/*
 * Writes and reads the few multicast DNS packets that carry a lobby. announcement puts a game into
 * four linked records: PTR names the instance, SRV gives its port and target, TXT its details and
 * A the target's address. read goes the other way: it walks the records with a bounds-checked
 * Reader, files them by owner name and then joins them into games, so they may come in any order.
 * A malformed packet gives nullopt, while a well-formed but unusable game is left out by itself.
 */
#include "netplay/dns_sd.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "netplay/messages.h"

namespace netplay::dnssd {

namespace {

// kFlush is the top bit of the class, which in mDNS asks listeners to replace what they have
// cached under that name.
constexpr std::uint16_t kA = 1, kPtr = 12, kTxt = 16, kSrv = 33, kIn = 1, kFlush = 0x8000;
constexpr int kMaxRecords = 64;
// Stops a compression pointer that leads back to itself from holding the reader forever.
constexpr int kMaxJumps = 16;
constexpr size_t kMaxDomain = 255;

struct Writer {
  std::vector<std::uint8_t> b;
  void u8(unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
  void u16(unsigned v) { u8(v >> 8), u8(v & 0xff); }
  void u32(std::uint32_t v) { u16(v >> 16), u16(v & 0xffff); }
  // A name of dot-separated labels; `first` is one label that may hold dots itself.
  void name(const std::string& first, const std::string& rest) {
    if (!first.empty()) {
      u8(first.size());
      b.insert(b.end(), first.begin(), first.end());
    }
    // With rest "a.local" this writes 1, a, 5, local and the final 0. find gives npos at the last
    // label, which min turns into the end of the string.
    size_t at = 0;
    while (at < rest.size()) {
      const size_t dot = std::min(rest.find('.', at), rest.size());
      u8(dot - at);
      b.insert(b.end(), rest.begin() + at, rest.begin() + dot);
      at = dot + 1;
    }
    u8(0);
  }
  // A record header, then its data through `data`; the length is filled in after.
  template <class F>
  void record(const std::string& first, const std::string& rest, unsigned type, unsigned klass,
              std::uint32_t ttl, F data) {
    name(first, rest);
    u16(type), u16(klass), u32(ttl);
    // len is the place of the two length bytes and n leaves them out: for an A record the buffer
    // ends at len + 6, so n is 4.
    const size_t len = b.size();
    u16(0);
    data();
    const size_t n = b.size() - len - 2;
    b[len] = static_cast<std::uint8_t>(n >> 8);
    b[len + 1] = static_cast<std::uint8_t>(n & 0xff);
  }
};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The instance label: the host's name and port, at most 63 bytes.
std::string instance(const Game& g) {
  std::string label = g.name.substr(0, 40) + " " + std::to_string(g.port);
  return label.substr(0, 63);
}

// ok is sticky: a read past the end clears it and gives 0, so a caller may read several fields and
// check once afterwards.
struct Reader {
  std::span<const std::uint8_t> b;
  size_t at = 0;
  bool ok = true;

  unsigned u8() {
    if (at >= b.size()) return ok = false, 0;
    return b[at++];
  }
  unsigned u16() { return (u8() << 8) | u8(); }
  std::uint32_t u32() { return (std::uint32_t(u16()) << 16) | u16(); }
  // A name, following compression pointers a bounded number of times; labels joined by dots.
  std::string name() {
    std::string out;
    size_t pos = at;
    bool jumped = false;
    for (int jumps = 0; ok;) {
      if (pos >= b.size()) return ok = false, "";
      const unsigned len = b[pos];
      if ((len & 0xc0) == 0xc0) {
        if (pos + 1 >= b.size() || ++jumps > kMaxJumps) return ok = false, "";
        const size_t to = ((len & 0x3f) << 8) | b[pos + 1];
        // at moves just past the first pointer, while pos follows it: the bytes C0 0C at offset 40
        // send pos to 12 and leave at on 42.
        if (!jumped) at = pos + 2;
        jumped = true;
        pos = to;
        continue;
      }
      if (len & 0xc0) return ok = false, "";
      if (len == 0) {
        if (!jumped) at = pos + 1;
        return out;
      }
      if (pos + 1 + len > b.size() || out.size() + len + 1 > kMaxDomain) return ok = false, "";
      if (!out.empty()) out += '.';
      out.append(reinterpret_cast<const char*>(b.data() + pos + 1), len);
      pos += 1 + len;
    }
    return "";
  }
};

bool printable(const std::string& s) {
  return std::none_of(s.begin(), s.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A whole number 0..most written in decimal digits only.
std::optional<int> number(const std::string& s, int most) {
  // Five digits keep v under 100000, so it cannot overflow. With most 4, "4" and "04" pass, "5"
  // and "-1" do not.
  if (s.empty() || s.size() > 5) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v <= most ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> announcement(const Game& g, std::uint32_t ttl) {
  Writer w;
  // The header has id 0, the response and authoritative bits, and a count of 4 answers, which must
  // match the records written below.
  w.u16(0), w.u16(0x8400), w.u16(0), w.u16(4), w.u16(0), w.u16(0);
  const std::string inst = instance(g);
  const std::string target = "velmora-" + std::to_string(g.port) + ".local";
  // No kFlush here: other hosts share the service name, and flushing would drop their entries from
  // a listener's cache.
  w.record("", kService, kPtr, kIn, ttl, [&] { w.name(inst, kService); });
  w.record(inst, kService, kSrv, kIn | kFlush, ttl, [&] {
    w.u16(0), w.u16(0), w.u16(g.port);
    w.name("", target);
  });
  w.record(inst, kService, kTxt, kIn | kFlush, ttl, [&] {
    for (const std::string& s :
         {"id=" + g.game, "name=" + g.name.substr(0, netplay::kMaxName),
          "free=" + std::to_string(g.freeSeats), "v=" + std::to_string(g.version)}) {
      const std::string t = s.substr(0, 255);
      w.u8(t.size());
      w.b.insert(w.b.end(), t.begin(), t.end());
    }
  });
  w.record("", target, kA, kIn | kFlush, ttl, [&] {
    for (std::uint8_t o : g.address) w.u8(o);
  });
  return w.b;
}

std::vector<std::uint8_t> question() {
  Writer w;
  w.u16(0), w.u16(0), w.u16(1), w.u16(0), w.u16(0), w.u16(0);
  w.name("", kService);
  w.u16(kPtr), w.u16(kIn);
  return w.b;
}

std::optional<Packet> read(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || bytes.size() > kMaxPacket) return std::nullopt;
  Reader r{bytes};
  r.u16();
  const unsigned flags = r.u16();
  const unsigned qd = r.u16(), an = r.u16(), ns = r.u16(), ar = r.u16();
  if (qd + an + ns + ar > kMaxRecords) return std::nullopt;
  Packet p;
  const std::string service = lower(kService);
  for (unsigned i = 0; i < qd && r.ok; ++i) {
    const std::string q = lower(r.name());
    const unsigned type = r.u16();
    r.u16();
    // Type 255 asks for records of all types. A response is not counted as a question, so an
    // announcement cannot set off another.
    if (!(flags & 0x8000) && q == service && (type == kPtr || type == 255)) p.asksForGames = true;
  }
  struct Srv {
    std::uint16_t port = 0;
    std::string target;
  };
  std::vector<std::pair<std::string, std::uint32_t>> instances;  // from PTR, with their TTL
  std::map<std::string, Srv> srv;
  std::map<std::string, std::map<std::string, std::string>> txt;
  std::map<std::string, std::array<std::uint8_t, 4>> a;
  for (unsigned i = 0; i < an + ns + ar && r.ok; ++i) {
    const std::string owner = lower(r.name());
    const unsigned type = r.u16();
    r.u16();
    const std::uint32_t ttl = r.u32();
    const unsigned len = r.u16();
    // len is checked against the packet first, so end lies inside bytes and can bound the reads
    // below.
    if (!r.ok || r.at + len > bytes.size()) return std::nullopt;
    const size_t end = r.at + len;
    if (type == kPtr && owner == service) {
      instances.emplace_back(lower(r.name()), ttl);
    } else if (type == kSrv && len >= 7) {
      // Three 16-bit fields and at least one byte of name make the least length of 7.
      Srv s;
      r.u16(), r.u16();
      s.port = static_cast<std::uint16_t>(r.u16());
      s.target = lower(r.name());
      srv[owner] = s;
    } else if (type == kTxt) {
      auto& fields = txt[owner];
      while (r.ok && r.at < end) {
        const unsigned n = r.u8();
        // A string that runs past its record rejects the packet; without the check it would take
        // in bytes of the next record.
        if (r.at + n > end) return std::nullopt;
        const std::string s(reinterpret_cast<const char*>(bytes.data() + r.at), n);
        r.at += n;
        const size_t eq = s.find('=');
        if (eq != std::string::npos) fields[lower(s.substr(0, eq))] = s.substr(eq + 1);
      }
    } else if (type == kA && len == 4) {
      std::array<std::uint8_t, 4> ip{};
      for (auto& o : ip) o = static_cast<std::uint8_t>(r.u8());
      a[owner] = ip;
    }
    // A name may have been read past the record's end, which rejects the packet; otherwise at
    // jumps to end, also over record types not handled above.
    if (!r.ok || r.at > end) return std::nullopt;
    r.at = end;
  }
  if (!r.ok) return std::nullopt;
  for (const auto& [inst, ttl] : instances) {
    const auto s = srv.find(inst);
    const auto t = txt.find(inst);
    // A missing A record is let through: Browser::heard puts in the sender's address when the
    // game's is zero.
    if (s == srv.end() || t == txt.end() || s->second.port == 0) continue;
    auto field = [&](const char* key) {
      const auto f = t->second.find(key);
      return f == t->second.end() ? std::string() : f->second;
    };
    Game g;
    g.game = field("id");
    g.name = field("name");
    const std::optional<int> free = number(field("free"), 4);
    const std::optional<int> version = number(field("v"), 65535);
    // What a host cannot have sent is no game.
    if (!validGameId(g.game) || g.name.size() > netplay::kMaxName || !printable(g.name) || !free ||
        !version)
      continue;
    g.freeSeats = *free;
    g.version = *version;
    g.port = s->second.port;
    if (const auto ip = a.find(s->second.target); ip != a.end()) g.address = ip->second;
    g.goodbye = ttl == 0;
    p.games.push_back(std::move(g));
  }
  return p;
}

}  // namespace netplay::dnssd
