/*
 * Turns the options, seats and language held in Balance into one text record and back. Saving goes
 * from buildRecord through CrpData::encrypt to the LoadSaveLine; loading runs the other way and
 * ends in loadVar, which checks the record before it writes to Balance. Both directions share
 * kBoolFields, so the order of the options cannot drift apart between them. A language given for
 * one run is kept out of the record by two strings, which needs setRunLanguage to be called before
 * the record is loaded.
 */
#include "state/settings_record.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "state/balance.h"
#include "state/crp_data.h"
#include "state/load_save_line.h"

namespace settings {

namespace {

// Empty parts are kept: "a&" gives "a" and "", and "" gives one empty part. The views point into
// `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Writes the shortest digits that read back as the same float, with a point in any locale; 32
// bytes hold the longest such form.
std::string formatFloat(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

const char* formatBool(bool v) {
  return v ? "True" : "False";
}

// Accepts the text only if the number uses all of it: "12" gives 12, while "12x", " 12" and ""
// give nothing.
std::optional<int> readInt(std::string_view s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

std::optional<float> readFloat(std::string_view s) {
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? a[i] - 'A' + 'a' : a[i];
    const char y = b[i] >= 'A' && b[i] <= 'Z' ? b[i] - 'A' + 'a' : b[i];
    if (x != y) return false;
  }
  return true;
}

std::optional<bool> readBool(std::string_view s) {
  if (equalsIgnoringCase(s, "true")) return true;
  if (equalsIgnoringCase(s, "false")) return false;
  return std::nullopt;
}

// The boolean options of fields 2 to 16, in field order.
bool* const kBoolFields[] = {
    &Balance::optEndStrictly,    &Balance::optAutoHod,       &Balance::optOnFullPatchHelp,
    &Balance::optZoomHod,        &Balance::optZoomAdaptive,  &Balance::optOnTwoPg,
    &Balance::optOnShadow,       &Balance::onSound,          &Balance::optInfor,
    &Balance::optOnMedia,        &Balance::optOnTitres,      &Balance::optOnMediaSound,
    &Balance::optOnMediaPicture, &Balance::optOnCancelMedia, &Balance::optCancelSound,
};
// Fifteen, so loadVar reads fields 2 to 16 and finds the seats at 17; a change to the table shifts
// the fields after it.
constexpr int kBoolCount = static_cast<int>(std::size(kBoolFields));

}  // namespace

namespace {
// The run's own language and, while it holds, the language the record had.
std::string runLanguage;
std::string recordLanguage;
}  // namespace

void setRunLanguage(std::string code) {
  runLanguage = std::move(code);
  recordLanguage.clear();
}

void playerChoseLanguage() {
  setRunLanguage("");
}

std::string buildRecord() {
  std::string record;
  record += std::to_string(Balance::fullPatchPause) + "&";
  record += formatFloat(Balance::optSpeedKubic) + "&";
  for (bool* field : kBoolFields) record += std::string(formatBool(*field)) + "&";
  std::string seats;
  for (int v : Balance::onAI) seats += std::to_string(v) + "^";
  if (!seats.empty()) seats.pop_back();
  record += seats + "&";
  record += std::to_string(Balance::numPlayers) + "&";
  record += std::string(formatBool(Balance::optOnEffect)) + "&";
  // With this the record has 21 fields; the closing "&" opens a 22nd, so the padding adds eight
  // more separators to reach 30.
  record +=
      (runLanguage.empty() || recordLanguage.empty() ? Balance::prefix : recordLanguage) + "&";
  // Pad with empty reserved fields up to exactly kFieldCount.
  for (size_t n = split(record, '&').size(); n < static_cast<size_t>(kFieldCount); ++n)
    record += "&";
  return record;
}

void saveVar(LoadSaveLine& line) {
  eng::log("Сoхранение переменных");
  line.saveData(kFileName, CrpData::encrypt(buildRecord()));
}

void loadVar(const std::string& record) {
  if (record.empty()) return;
  const std::vector<std::string_view> f = split(record, '&');
  if (f.size() != static_cast<size_t>(kFieldCount)) return;

  // Read every field first so that a record with an unreadable field changes nothing.
  const auto pause = readInt(f[0]);
  const auto speed = readFloat(f[1]);
  std::optional<bool> flags[kBoolCount];
  bool flagsOk = true;
  // The assignment comes first so that each flag is read even after a failure. The test asks
  // whether a value is there, not whether it is true: "False" passes.
  for (int i = 0; i < kBoolCount; ++i) flagsOk = (flags[i] = readBool(f[2 + i])) && flagsOk;
  const std::vector<std::string_view> seatParts = split(f[17], '^');
  std::vector<int> seats;
  // Stops at the first unreadable seat, so "0^1^x^0^0" leaves two and is refused below; parts
  // after the fifth are ignored.
  for (size_t i = 0; i < seatParts.size() && seats.size() < 5; ++i)
    if (auto v = readInt(seatParts[i]))
      seats.push_back(*v);
    else
      break;
  const auto players = readInt(f[18]);
  const auto effect = readBool(f[19]);
  // Seats are 1 to 4; anything else would index past the per-seat arrays.
  const bool playersOk = players && *players >= 1 && *players <= 4;
  // The throw speed becomes the time scale of the die: zero, a negative or a non-finite
  // value would stop the throw from ever ending.
  const bool speedOk = speed && std::isfinite(*speed) && *speed > 0;
  if (!pause || !speedOk || !flagsOk || seats.size() != 5 || !playersOk || !effect) {
    eng::log("settings record not read, the initial settings are kept");
    return;
  }

  Balance::fullPatchPause = *pause;
  Balance::optSpeedKubic = *speed;
  for (int i = 0; i < kBoolCount; ++i) *kBoolFields[i] = *flags[i];
  // The loop below would write past the end of a shorter onAI; a longer one keeps its further
  // entries.
  if (Balance::onAI.size() < 5) Balance::onAI.resize(5);
  for (int i = 0; i < 5; ++i) Balance::onAI[i] = seats[i];
  Balance::numPlayers = *players;
  Balance::optOnEffect = *effect;
  // With a run language set, the stored one is only held, for buildRecord to write back.
  if (runLanguage.empty())
    Balance::setLanguage(f[20]);
  else
    recordLanguage = std::string(f[20]);
  eng::log("Загрузка перемнных завершена");
}

void readAtStartup(LoadSaveLine& line) {
  const std::string stored = line.loadData(kFileName);
  if (!stored.empty()) loadVar(CrpData::decrypt(stored));
}

}  // namespace settings
