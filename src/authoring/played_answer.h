// The balance as played: G games of the real game code, run in J worker processes, each game
// with its own seed drawn from the run's seed, so the same seed gives the same figures
// whatever the number of workers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace authoring {

// What one game came to.
struct PlayedGame {
  int winner = 0;          // seat, 0 when the game hit the turn cap or failed
  int turns = 0;           // finished turns of every seat
  bool capped = false;     // stopped at the turn cap
  bool failed = false;     // could not be played to its end (the message is the worker's log)
  std::vector<int> stops;  // index p: throws of every token that ended on point p
};

// Plays one game with the given seed. Made once per worker process, in that process.
using GameRunner = std::function<PlayedGame(std::uint64_t seed)>;

struct PlayedAnswer {
  std::string error;  // set when the games could not be played
  int games = 0;
  double turnsMean = 0;
  std::pair<double, double> turnsCi95;
  std::vector<double> win;  // per seat
  std::vector<std::pair<double, double>> winCi95;
  int capped = 0;
  int longest = 0;
  std::vector<double> stops;  // index p: throws ending on p, per token and game
  std::vector<int> lengths;   // index k: games that ended after k turns
};

// The seed of game `index` of a run seeded with `seed`.
std::uint64_t gameSeed(std::uint64_t seed, int index);

// The workers a run may have: what was asked, at most one a core and as many as the memory
// available holds at `perWorkerBytes` each, and at least one.
int boundedJobs(int asked, unsigned cores, std::uint64_t availableBytes,
                std::uint64_t perWorkerBytes);

// Forks `jobs` workers (1 or more, bounded by this machine's cores and available memory, each
// reckoned at twice this process's size); each makes its runner and plays its share of the
// games. The results are summed as they arrive, so memory does not grow with the games.
// `progress`, when given, is told the number of games arrived after each batch of them.
PlayedAnswer playedAnswer(int games, int jobs, std::uint64_t seed, int seats, int points,
                          int tokensPerSeat, const std::function<GameRunner()>& makeRunner,
                          const std::function<void(int done)>& progress = {});

}  // namespace authoring
