/*
 * Reads and writes a recorded game as JSON lines: a header first, then one line for each turn.
 * Reading checks the file size, splits the text, and passes each line through field readers that
 * test type and range and keep the first reason for refusal. The header must come first because
 * its seat list limits the seat numbers of the turns. A single bad line rejects the whole file,
 * with its line number in the error. The writer builds its lines by hand in a fixed order and
 * flushes each one.
 */
#include "session/game_file.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "session/record_writer.h"

namespace session {

namespace {

using nlohmann::json;

constexpr int kMaxPoint = 9999;
constexpr size_t kMaxChoices = 64;
constexpr size_t kMaxThrows = 1000;

std::string ints(const std::vector<int>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
  return s + "]";
}

// Capital letters are refused, so a digest has just one accepted spelling.
bool isHex64(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Readers of one field; each says what is wrong with it in `why`.
struct Fields {
  // Only a reference, and get() returns pointers into it, so the parsed line has to outlive this
  // object.
  const json& j;
  // Filled only while still empty, so the first problem found is the one reported.
  std::string why;

  const json* get(const char* key) {
    auto it = j.find(key);
    if (it == j.end()) {
      if (why.empty()) why = std::string("\"") + key + "\" is missing";
      return nullptr;
    }
    return &*it;
  }
  bool number(const char* key, int lo, int hi, int& out) {
    const json* v = get(key);
    if (!v) return false;
    // The type test has to come first, since get() throws on a value that is not a number. A
    // fraction such as 3.0 is refused even though its value is whole.
    if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi) {
      if (why.empty())
        why = std::string("\"") + key + "\" is not a whole number from " + std::to_string(lo) +
              " to " + std::to_string(hi);
      return false;
    }
    out = static_cast<int>(v->get<long long>());
    return true;
  }
  bool flag(const char* key, bool& out) {
    const json* v = get(key);
    if (!v) return false;
    if (!v->is_boolean()) {
      if (why.empty()) why = std::string("\"") + key + "\" is not true or false";
      return false;
    }
    out = v->get<bool>();
    return true;
  }
  bool text(const char* key, size_t most, std::string& out) {
    const json* v = get(key);
    if (!v) return false;
    // The limit counts bytes, not characters, so one Cyrillic letter uses two of them.
    if (!v->is_string() || v->get_ref<const std::string&>().size() > most) {
      if (why.empty())
        why = std::string("\"") + key + "\" is not a text of at most " + std::to_string(most) +
              " bytes";
      return false;
    }
    out = v->get<std::string>();
    return true;
  }
  // A list of whole numbers lo..hi, at most `most` of them; absent is empty when optional.
  bool list(const char* key, size_t most, int lo, int hi, std::vector<int>& out,
            bool optional = false) {
    // Cleared so that nothing from an earlier use remains. When the result is false, the list may
    // hold the entries read before the bad one.
    out.clear();
    if (optional && !j.contains(key)) return true;
    const json* v = get(key);
    if (!v) return false;
    bool good = v->is_array() && v->size() <= most;
    if (good)
      for (const json& e : *v) {
        if (!e.is_number_integer() || e.get<long long>() < lo || e.get<long long>() > hi) {
          good = false;
          break;
        }
        out.push_back(static_cast<int>(e.get<long long>()));
      }
    if (!good && why.empty())
      why = std::string("\"") + key + "\" is not a list of at most " + std::to_string(most) +
            " whole numbers from " + std::to_string(lo) + " to " + std::to_string(hi);
    return good;
  }
};

bool readHeader(const json& j, GameHeader& h, std::string& why) {
  Fields f{j, {}};
  int format = 0;
  std::string rules, clock;
  // The chain stops at the first bad field, leaving the later ones unread. Equal lower and upper
  // bounds for the format mean that exactly one format number is accepted.
  bool good = f.number("velmora_game", kGameFileFormat, kGameFileFormat, format) &&
              f.text("program", 32, h.program) && f.text("game", 130, h.game) &&
              f.text("documents", 64, h.documents) && f.text("lang", 2, h.lang) &&
              f.text("rules", 8, rules) && f.flag("strict", h.strict) &&
              f.flag("auto", h.autoMove) && f.text("clock", 10, clock) &&
              f.list("throws", kMaxThrows, 1, 6, h.throws);
  if (good) {
    const json* seats = f.get("seats");
    // The number of seats is tested before any is stored. An entry that is not a string equals
    // neither word, so it fails like an unknown word.
    good = seats && seats->is_array() && seats->size() >= 2 && seats->size() <= 4;
    if (good)
      for (const json& s : *seats) {
        if (s == "ai")
          h.seats.push_back(1);
        else if (s == "person")
          h.seats.push_back(0);
        else
          good = false;
      }
    if (!good && f.why.empty())
      f.why = "\"seats\" is not a list of 2 to 4 of \"ai\" and \"person\"";
  }
  if (good) {
    const json* seed = f.get("seed");
    // The parser marks whole numbers from 0 up to the 64-bit limit as unsigned. Negative numbers,
    // fractions and larger values, which it turns into floating point, are refused.
    good = seed && seed->is_number_unsigned();
    if (good)
      h.seed = seed->get<std::uint64_t>();
    else if (f.why.empty())
      f.why = "\"seed\" is not a whole number from 0 to 18446744073709551615";
  }
  // Optional, because headerLine writes it only when true.
  if (good && j.contains("network")) good = f.flag("network", h.network);
  // The text reader capped the length at 64; this demands exactly 64 digits. Each check from here
  // on runs only while `good` holds, so an earlier reason is not overwritten.
  if (good && !isHex64(h.documents)) good = false, f.why = "\"documents\" is not a SHA-256 in hex";
  if (good && h.lang != "ru" && h.lang != "en") good = false, f.why = "\"lang\" is not ru or en";
  if (good && rules != "classic" && rules != "modern")
    good = false, f.why = "\"rules\" is not classic or modern";
  if (good && clock != "simulated" && clock != "window")
    good = false, f.why = "\"clock\" is not simulated or window";
  // Set even after a failure, which does no harm to the result because the parser then drops the
  // whole file.
  h.modern = rules == "modern";
  h.simulatedClock = clock == "simulated";
  why = f.why;
  return good;
}

bool readTurn(const json& j, const GameHeader& h, GameTurn& t, std::string& why) {
  Fields f{j, {}};
  GameLogic::TurnRecord& r = t.record;
  const int seats = static_cast<int>(h.seats.size());
  std::vector<int> positions;
  // Seats are limited by the header: with three seats, seat 4 is refused. The last two lists are
  // optional because turnLine leaves them out when empty.
  bool good = f.number("turn", 1, 1000000, r.turn) && f.number("seat", 1, seats, r.seat) &&
              f.number("token", 1, 8, r.token) && f.number("die", 1, 6, r.die) &&
              f.number("from", 0, kMaxPoint, r.from) && f.number("to", 0, kMaxPoint, r.to) &&
              f.list("positions", 8, 0, kMaxPoint, positions) &&
              f.list("questions", kMaxChoices, -1, 1000000, t.choices.questions, true) &&
              f.list("answers", kMaxChoices, -1, 1000000, t.choices.answers, true);
  // The list reader only enforces at most 8, so the exact count is checked before the copy below
  // indexes all eight.
  if (good && positions.size() != 8) good = false, f.why = "\"positions\" does not have 8 entries";
  if (good && j.contains("winner")) good = f.number("winner", 1, seats, r.winner);
  if (good)
    for (int i = 0; i < 8; ++i) r.positions[i] = positions[static_cast<size_t>(i)];
  // The line holds die and token once; they are copied so that the choices carry them too.
  t.choices.die = r.die;
  t.choices.token = r.token;
  why = f.why;
  return good;
}

}  // namespace

std::string headerLine(const GameHeader& h) {
  // Written by hand, so the fields keep the order of the documentation above.
  std::string seats = "[";
  // Any value other than 1 is written as a person, matching the 1 and 0 that readHeader stores.
  for (size_t i = 0; i < h.seats.size(); ++i)
    seats += std::string(i ? "," : "") + (h.seats[i] == 1 ? "\"ai\"" : "\"person\"");
  seats += "]";
  // Free texts go through dump(), which adds the quotes and escapes what JSON requires; the
  // numbers and fixed words need neither.
  std::string line =
      "{\"velmora_game\":" + std::to_string(kGameFileFormat) +
      ",\"program\":" + json(h.program).dump() + ",\"game\":" + json(h.game).dump() +
      ",\"documents\":" + json(h.documents).dump() + ",\"lang\":" + json(h.lang).dump() +
      ",\"seats\":" + seats + ",\"rules\":" + (h.modern ? "\"modern\"" : "\"classic\"") +
      ",\"strict\":" + (h.strict ? "true" : "false") +
      ",\"auto\":" + (h.autoMove ? "true" : "false") + ",\"seed\":" + std::to_string(h.seed) +
      ",\"clock\":" + (h.simulatedClock ? "\"simulated\"" : "\"window\"") +
      ",\"throws\":" + ints(h.throws);
  if (h.network) line += ",\"network\":true";
  return line + "}";
}

std::string turnLine(const GameTurn& t) {
  // recordFields has to return an object that is still open, as the optional lists and the closing
  // brace are added here.
  std::string line = recordFields(t.record);
  if (!t.choices.questions.empty()) line += ",\"questions\":" + ints(t.choices.questions);
  if (!t.choices.answers.empty()) line += ",\"answers\":" + ints(t.choices.answers);
  return line + "}";
}

std::optional<GameFile> parseGameFile(std::string_view text, std::string& error) {
  GameFile file;
  size_t number = 0;
  while (!text.empty()) {
    ++number;
    const size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // A final newline adds no extra line: "a\nb\n" is two lines, as is "a\nb". An empty line in
    // the middle does count, and fails as not being a JSON object.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    // Length and line count are checked before parsing, which keeps the work for each line
    // bounded.
    if (line.size() > kMaxGameFileLine)
      return fail("longer than " + std::to_string(kMaxGameFileLine) + " bytes");
    if (number > kMaxGameFileTurns + 1)
      return fail("more than " + std::to_string(kMaxGameFileTurns) + " turns");
    // With exceptions switched off, malformed text gives a discarded value, which is tested next.
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    std::string why;
    if (number == 1) {
      if (!readHeader(j, file.header, why)) return fail("not a game file's header: " + why);
      continue;
    }
    if (file.finished()) return fail("a turn after the winning turn");
    GameTurn t;
    if (!readTurn(j, file.header, t, why)) return fail(why);
    // Turns count up from 1 without gaps or repeats: with two turns stored, the next line must say
    // 3.
    if (t.record.turn != static_cast<int>(file.turns.size()) + 1)
      return fail("turn " + std::to_string(t.record.turn) + " where turn " +
                  std::to_string(file.turns.size() + 1) + " follows");
    file.turns.push_back(std::move(t));
  }
  // Only an empty text leaves the count at 0. A header with no turns is accepted, as is a game
  // that ends without a winner.
  if (number == 0) {
    error = "line 1: the file is empty";
    return std::nullopt;
  }
  return file;
}

state::Result<GameFile> readGameFile(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return state::Failure{"", "cannot read the game file " + path};
  // The largest possible file: every line at full length plus its newline, for the header and all
  // turns. Limits of 10 bytes and 2 turns would give 11 * 3 = 33. Testing it here comes before the
  // memory is reserved.
  if (size > (kMaxGameFileLine + 1) * (kMaxGameFileTurns + 1))
    return state::Failure{"", "the game file " + path + " is larger than a game file can be"};
  std::ifstream in(path, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  // Also fails when the file could not be opened or has become shorter since its size was taken.
  // An empty file passes and is reported by the parser.
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
    return state::Failure{"", "cannot read the game file " + path};
  std::string error;
  std::optional<GameFile> f = parseGameFile(text, error);
  if (!f) return state::Failure{path, error};
  return std::move(*f);
}

GameFileWriter::GameFileWriter(const std::string& path, const GameHeader& header)
    : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
  // An existing file at the path has already been emptied by the opening above. A failed opening
  // throws nothing; it leaves the stream in its failed state, where later output has no effect.
  out_ << headerLine(header) << '\n';
  out_.flush();
}

// Turn numbers are not checked here, so the caller has to write turns in order from 1 for the file
// to be readable again.
bool GameFileWriter::write(const GameTurn& t) {
  out_ << turnLine(t) << '\n';
  // Pushes the line out of the stream's buffer before the result is taken, so a failed write shows
  // with its own turn, and finished turns do not wait in the program's memory.
  out_.flush();
  return ok();
}

}  // namespace session
