/*
 * Starts the game once to learn whether it loads, then gives back a function that replays it from
 * a seed and gathers turns, winner and stops through the turn callback. The function holds its own
 * copy of the play options and changes them for each game, so its calls must not overlap.
 */
#include "authoring/session_runner.h"

#include <random>

#include "engine/core/log.h"
#include "engine/headless/headless.h"
#include "session/session.h"

namespace authoring {

GameRunner sessionRunner(const std::string& game, int seats, state::RuleSet rules, int points,
                         bool fairDie) {
  session::PlayOptions o;
  o.game = game;
  o.seats.assign(size_t(seats), 1);
  o.rules = rules;
  o.quiet = true;
  o.haveSeed = true;
  o.seed = 1;
  const state::Status started = session::startPlay(o);
  bool ready = bool(started);
  if (ready) {
    eng::Headless h;
    ready =
        h.runUntil([] { return session::playState().loaded || session::playState().failed; }, 600);
    ready = ready && !session::playState().failed;
  }
  if (!ready)
    eng::log("the game cannot be played: " +
             (started ? session::playState().error : started.failure().message()));
  return [ready, o, points, fairDie](std::uint64_t seed) mutable {
    PlayedGame g;
    if (!ready) {
      g.failed = true;
      return g;
    }
    g.stops.assign(size_t(points) + 1, 0);
    o.seed = seed;
    if (fairDie) {
      std::mt19937_64 draw(seed);
      o.dice.resize(kTurnCap + 1);
      for (int& v : o.dice) v = static_cast<int>(draw() % 6) + 1;
    }
    o.onTurn = [&g](const GameLogic::TurnRecord& r) {
      g.turns = r.turn;
      if (r.winner) g.winner = r.winner;
      if (r.to >= 0 && size_t(r.to) < g.stops.size()) ++g.stops[size_t(r.to)];
    };
    session::replay(o);
    eng::Headless h;
    h.runUntil([&g] { return g.winner != 0 || g.turns >= kTurnCap || session::playState().failed; },
               1e7f);
    g.capped = g.winner == 0 && g.turns >= kTurnCap;
    // Neither a winner nor the cap means that play failed or the clock limit ran out.
    g.failed = g.winner == 0 && !g.capped;
    // The callback refers to this call's g, so it is dropped before the kept options outlive it.
    o.onTurn = nullptr;
    return g;
  };
}

}  // namespace authoring
