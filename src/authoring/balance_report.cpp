/*
 * Formats one balance report, holding an exact calculation and a series of played games, as text
 * for reading or as JSON. Both forms treat the two halves separately, so one can be unavailable
 * while the other is still printed. Both also ask `dieNote` whether the halves disagree enough to
 * need an explanation. Nothing is calculated here beyond that comparison, and the report itself is
 * not changed.
 */
#include "authoring/balance_report.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace authoring {

namespace {

// snprintf never writes past the buffer: a number longer than 63 characters is cut, not overrun.
std::string fixed(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

// Takes a fraction, not a percentage: 0.253 becomes "25.3 %".
std::string percent(double v) {
  return fixed(100 * v, 1) + " %";
}

}  // namespace

std::string BalanceReport::text() const {
  const ReportOptions& o = options;
  const state::RuleSet rules = o.rules.played();
  std::string t = game + ": " + std::to_string(o.seats) + " seats, " +
                  (rules.modern ? "Modern" : "Classic") + (rules.strict ? ", strict end" : "") +
                  "\n\nExact (fair die):\n";
  if (!exact.available) {
    t += "  not available: " + exact.reason + "\n";
  } else {
    t += "  throws one token needs alone  " + fixed(exact.tokenThrowsMean, 2) + "\n";
    t += "  turns of the game             mean " + fixed(exact.turnsMean, 2) + ", median " +
         std::to_string(exact.turnsMedian) + ", 90th percentile " + std::to_string(exact.turnsP90) +
         "\n  win                          ";
    // Seats are stored from 0 and printed from 1. The comma is left off after the last one.
    for (size_t s = 0; s < exact.win.size(); ++s)
      t += " seat " + std::to_string(s + 1) + " " + percent(exact.win[s]) +
           (s + 1 < exact.win.size() ? "," : "");
    t += "\n  (" + fixed(exactSeconds, 3) + " s)\n";
  }
  // With no games asked for, the report ends after the exact half.
  if (o.games == 0) return t;
  t += "\nAs played (" + std::to_string(o.games) + " games, " +
       (o.fairDie ? "a fair die" : "the game's own die") + ", " + std::to_string(o.jobs) +
       " workers, seed " + std::to_string(o.seed) + "):\n";
  if (!played.error.empty()) {
    t += "  not available: " + played.error + "\n";
  } else if (o.games > 0) {
    t += "  turns of the game             mean " + fixed(played.turnsMean, 2) + " (95 % " +
         fixed(played.turnsCi95.first, 2) + " to " + fixed(played.turnsCi95.second, 2) +
         "), longest " + std::to_string(played.longest) + ", capped " +
         std::to_string(played.capped) + "\n  win                          ";
    // winCi95 is read with the index of `win`, so it must hold at least as many entries. The
    // bounds are fractions and are scaled here by hand, as `percent` would put a sign after each
    // of them.
    for (size_t s = 0; s < played.win.size(); ++s)
      t += " seat " + std::to_string(s + 1) + " " + percent(played.win[s]) + " (" +
           fixed(100 * played.winCi95[s].first, 1) + " to " +
           fixed(100 * played.winCi95[s].second, 1) + ")" + (s + 1 < played.win.size() ? "," : "");
    t += "\n  (" + fixed(playedSeconds, 2) + " s)\n";
    if (const std::string why = dieNote(); !why.empty()) t += "\n" + why + "\n";
  }
  return t;
}

std::string BalanceReport::dieNote() const {
  if (options.fairDie || !exact.available || !played.error.empty() || played.games == 0) return "";
  bool away = exact.turnsMean < played.turnsCi95.first || exact.turnsMean > played.turnsCi95.second;
  // Stops at the shorter list, so seats without an interval are not compared.
  for (size_t s = 0; s < exact.win.size() && s < played.winCi95.size(); ++s)
    away |= exact.win[s] < played.winCi95[s].first || exact.win[s] > played.winCi95[s].second;
  if (!away) return "";
  return "The played answer lies outside the exact one's reach because the game's own die is "
         "not fair: a computer seat throws at the same moment of every turn, when the die's "
         "counter (1 to 6, one step every 0.1 s) tends to stand on the same values, and the die "
         "keeps a repeat of the last value only 3 times in 10 and never shows one value three "
         "times in a row. Boards where a particular throw matters (a jump or an extra throw a "
         "die's value away) play differently; --fair-die plays the games with a fair die, as "
         "the exact answer assumes.";
}

// ordered_json keeps keys in the order they are added, so that order is the order of the output.
// Figures of an unavailable half are left out altogether, not written as zeros; `available` and
// `error` tell which case it is.
std::string BalanceReport::json() const {
  using J = nlohmann::ordered_json;
  J exactJ = {{"available", exact.available}, {"reason", exact.reason}};
  if (exact.available) {
    exactJ["token_throws_mean"] = exact.tokenThrowsMean;
    exactJ["turns_mean"] = exact.turnsMean;
    exactJ["turns_median"] = exact.turnsMedian;
    exactJ["turns_p90"] = exact.turnsP90;
    exactJ["win"] = exact.win;
    J stops = J::object();
    // Entry 0 is skipped, and the index becomes a string because JSON keys must be strings.
    // Starting from J::object() makes an empty list come out as {} and not null.
    for (size_t p = 1; p < exact.stops.size(); ++p) stops[std::to_string(p)] = exact.stops[p];
    exactJ["stops"] = stops;
    exactJ["seconds"] = exactSeconds;
  }
  // This half is written even with zero games, where text() leaves it out.
  J playedJ = {{"games", played.games}};
  if (!played.error.empty()) {
    playedJ["error"] = played.error;
  } else {
    playedJ["turns_mean"] = played.turnsMean;
    playedJ["turns_ci95"] = {played.turnsCi95.first, played.turnsCi95.second};
    playedJ["win"] = played.win;
    J ci = J::array();
    // A pair of numbers in braces becomes a two-element array, so each seat gets [low, high].
    for (const auto& [lo, hi] : played.winCi95) ci.push_back({lo, hi});
    playedJ["win_ci95"] = ci;
    playedJ["capped"] = played.capped;
    playedJ["longest"] = played.longest;
    J stops = J::object();
    for (size_t p = 1; p < played.stops.size(); ++p) stops[std::to_string(p)] = played.stops[p];
    playedJ["stops"] = stops;
    playedJ["die"] = options.fairDie ? "fair" : "game";
    if (const std::string why = dieNote(); !why.empty()) playedJ["die_note"] = why;
    playedJ["jobs"] = options.jobs;
    playedJ["seed"] = options.seed;
    playedJ["seconds"] = playedSeconds;
  }
  J j = {{"game", game},
         {"seats", options.seats},
         {"strict", options.rules.played().strict},
         {"modern", options.rules.modern},
         {"exact", exactJ},
         {"played", playedJ}};
  // dump throws on strings that are not valid UTF-8, so the game's name, the reason and the error
  // must be UTF-8. A number that is not finite is written as null.
  return j.dump(2) + "\n";
}

}  // namespace authoring
