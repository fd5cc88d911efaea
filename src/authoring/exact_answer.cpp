#include "authoring/exact_answer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "authoring/race_model.h"

namespace authoring {

namespace {

// Mass below this is dropped: the figures are exact to far more digits than they print.
constexpr double kTiny = 1e-15;
constexpr int kMaxRounds = 20000;

struct Step {
  int to = 0;  // state index
  ThrowEnd end = ThrowEnd::plain;
  int point = 0;  // where the throw ends
};

std::vector<double> convolve(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.empty() || b.empty()) return {};
  std::vector<double> out(a.size() + b.size() - 1, 0.0);
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == 0) continue;
    for (size_t j = 0; j < b.size(); ++j) out[i + j] += a[i] * b[j];
  }
  return out;
}

}  // namespace

ExactAnswer exactAnswer(const board::BoardDescription& board, int seats, bool strict, bool modern) {
  ExactAnswer a;
  if (modern) {
    a.reason =
        "Modern play: each seat chooses which of its two tokens moves, so a seat's "
        "tokens are not independent";
    return a;
  }
  const RaceModel model(board, strict);
  const RaceModel::Graph g = model.explore();
  const int S = model.stateCount();
  std::vector<std::array<Step, 6>> steps(static_cast<size_t>(S));
  bool asked = false, couples = false, forever = false;
  for (int s = 0; s < S; ++s) {
    if (!g.reached[size_t(s)]) continue;
    forever |= !g.canFinish[size_t(s)];
    for (int d = 0; d < 6; ++d) {
      const auto& outs = g.outcomes[size_t(s)][size_t(d)];
      for (const ThrowOutcome& o : outs) {
        asked |= o.asked;
        couples |= o.returnedToStart || o.end == ThrowEnd::missedTurn;
      }
      const ThrowOutcome& o = outs.front();
      steps[size_t(s)][size_t(d)] = {std::max(model.indexOf(o.to), 0), o.end, o.to.point};
    }
  }
  if (asked) {
    a.reason =
        "quiz points: where a token goes there depends on the answer, which needs a "
        "model of the players' answers";
    return a;
  }
  if (seats == 2 && couples) {
    a.reason =
        "with two seats a missed turn or a return to the start cancels the other "
        "seat's pending missed turn, which couples the seats";
    return a;
  }
  if (forever) {
    a.reason = "from some point the final point cannot be reached, so a token can play forever";
    return a;
  }

  // One token alone, round by round (a round is one turn of its seat): the chance to finish
  // in each round, the throws it makes and where they end. Index 2s is state s with no missed
  // turn pending, 2s + 1 with one.
  const size_t n2 = size_t(S) * 2;
  a.stops.assign(size_t(board.size()) + 1, 0.0);
  std::vector<double> alive(n2, 0.0), next(n2, 0.0), throwing(size_t(S), 0.0),
      again(size_t(S), 0.0);
  alive[0] = 1;
  std::vector<double> finish{0.0};  // finish[r]: chance to finish in round r
  double left = 1;
  for (int r = 1; left > 1e-13; ++r) {
    if (r > kMaxRounds) {
      a.reason = "a token needs more than " + std::to_string(kMaxRounds) +
                 " turns too often for the exact answer to be worked out";
      return a;
    }
    std::fill(next.begin(), next.end(), 0.0);
    double done = 0;
    for (int s = 0; s < S; ++s) {
      next[size_t(2 * s)] += alive[size_t(2 * s + 1)];  // the missed turn is used up
      throwing[size_t(s)] = alive[size_t(2 * s)];
    }
    for (int round = 0; round < 1000; ++round) {
      double more = 0;
      std::fill(again.begin(), again.end(), 0.0);
      for (int s = 0; s < S; ++s) {
        const double p = throwing[size_t(s)] / 6;
        if (p < kTiny) continue;
        for (const Step& st : steps[size_t(s)]) {
          a.tokenThrowsMean += p;
          a.stops[size_t(st.point)] += p;
          switch (st.end) {
            case ThrowEnd::finished:
              done += p;
              break;
            case ThrowEnd::plain:
              next[size_t(2 * st.to)] += p;
              break;
            case ThrowEnd::missedTurn:
              next[size_t(2 * st.to + 1)] += p;
              break;
            case ThrowEnd::extraThrow:
              again[size_t(st.to)] += p;
              more += p;
              break;
          }
        }
      }
      throwing.swap(again);
      if (more < kTiny) break;
    }
    finish.push_back(done);
    alive.swap(next);
    // What is still racing, summed afresh: the specks dropped above must not keep it up.
    left = 0;
    for (double m : alive) left += m;
  }
  const int rounds = static_cast<int>(finish.size()) - 1;
  std::vector<double> notYet(size_t(rounds) + 1, 1.0);  // after round r
  for (int r = 1; r <= rounds; ++r)
    notYet[size_t(r)] = std::max(notYet[size_t(r - 1)] - finish[size_t(r)], 0.0);

  // Seat s (from 1) wins in round r when it finishes then, the seats before it have not
  // finished by the end of round r and the seats after it not by the end of round r - 1.
  a.win.assign(size_t(seats), 0.0);
  for (int r = 1; r <= rounds; ++r)
    for (int s = 1; s <= seats; ++s)
      a.win[size_t(s - 1)] += finish[size_t(r)] * std::pow(notYet[size_t(r)], s - 1) *
                              std::pow(notYet[size_t(r - 1)], seats - s);

  // The game's length in finished turns needs each token's throws by round: the same chain
  // with the throw count, over the rounds in which the game can still be going.
  int gameRounds = rounds;
  for (int r = 1; r <= rounds; ++r)
    if (std::pow(notYet[size_t(r)], seats) < 1e-13) {
      gameRounds = r;
      break;
    }
  const int K = gameRounds * 3 + 24;  // throws counted per token; more has no weight left
  auto at = [K](int state, int miss, int k) {
    return (size_t(state) * 2 + size_t(miss)) * size_t(K) + size_t(k);
  };
  std::vector<double> cur(n2 * size_t(K), 0.0), nxt(cur.size()), thr(size_t(S) * size_t(K)),
      thr2(thr.size());
  cur[at(0, 0, 0)] = 1;
  std::vector<double> gPrev{1.0};  // throws of a token not finished after round r - 1
  std::vector<std::vector<double>> gPow{{1.0}};
  auto powers = [seats](const std::vector<double>& g) {
    std::vector<std::vector<double>> p{{1.0}};
    for (int j = 1; j < seats; ++j) p.push_back(convolve(p.back(), g));
    return p;
  };
  std::vector<std::vector<double>> prevPow = powers(gPrev);
  std::vector<double> total;
  for (int r = 1; r <= gameRounds; ++r) {
    std::fill(nxt.begin(), nxt.end(), 0.0);
    std::fill(thr.begin(), thr.end(), 0.0);
    std::vector<double> f(size_t(K), 0.0);
    for (int s = 0; s < S; ++s)
      for (int k = 0; k < K; ++k) {
        nxt[at(s, 0, k)] += cur[at(s, 1, k)];
        thr[size_t(s) * size_t(K) + size_t(k)] = cur[at(s, 0, k)];
      }
    for (int round = 0; round < 1000; ++round) {
      double more = 0;
      std::fill(thr2.begin(), thr2.end(), 0.0);
      for (int s = 0; s < S; ++s)
        for (int k = 0; k + 1 < K; ++k) {
          const double p = thr[size_t(s) * size_t(K) + size_t(k)] / 6;
          if (p < kTiny) continue;
          for (const Step& st : steps[size_t(s)]) {
            switch (st.end) {
              case ThrowEnd::finished:
                f[size_t(k + 1)] += p;
                break;
              case ThrowEnd::plain:
                nxt[at(st.to, 0, k + 1)] += p;
                break;
              case ThrowEnd::missedTurn:
                nxt[at(st.to, 1, k + 1)] += p;
                break;
              case ThrowEnd::extraThrow:
                thr2[size_t(st.to) * size_t(K) + size_t(k + 1)] += p;
                more += p;
                break;
            }
          }
        }
      thr.swap(thr2);
      if (more < kTiny) break;
    }
    cur.swap(nxt);
    std::vector<double> gNow(size_t(K), 0.0);
    for (int s = 0; s < S; ++s)
      for (int m = 0; m < 2; ++m)
        for (int k = 0; k < K; ++k) gNow[size_t(k)] += cur[at(s, m, k)];
    const std::vector<std::vector<double>> nowPow = powers(gNow);
    for (int s = 1; s <= seats; ++s) {
      const std::vector<double> t =
          convolve(convolve(nowPow[size_t(s - 1)], f), prevPow[size_t(seats - s)]);
      if (total.size() < t.size()) total.resize(t.size(), 0.0);
      for (size_t k = 0; k < t.size(); ++k) total[k] += t[k];
    }
    prevPow = nowPow;
  }
  while (!total.empty() && total.back() < 1e-16) total.pop_back();
  a.turns = total;
  double sum = 0, mean = 0;
  for (size_t k = 0; k < total.size(); ++k) {
    sum += total[k];
    mean += double(k) * total[k];
  }
  a.turnsMean = sum > 0 ? mean / sum : 0;
  double cdf = 0;
  for (size_t k = 0; k < total.size(); ++k) {
    cdf += total[k] / sum;
    if (a.turnsMedian == 0 && cdf >= 0.5) a.turnsMedian = int(k);
    if (a.turnsP90 == 0 && cdf >= 0.9) {
      a.turnsP90 = int(k);
      break;
    }
  }
  a.available = true;
  return a;
}

}  // namespace authoring
