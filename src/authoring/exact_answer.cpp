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

// Chances below this at the ends of a distribution are left out of a convolution: each moves
// a figure by less than it, far below the digits printed.
constexpr double kSpeck = 1e-18;

// The entries of v between its first and last one that matter, as [lo, hi).
std::pair<size_t, size_t> band(const std::vector<double>& v) {
  size_t lo = 0, hi = v.size();
  while (lo < hi && std::fabs(v[lo]) < kSpeck) ++lo;
  while (hi > lo && std::fabs(v[hi - 1]) < kSpeck) --hi;
  return {lo, hi};
}

// Only the bands of a and b that matter are multiplied; what lies after the last sum is left
// off (every caller reads a shorter vector as zeros beyond its end).
std::vector<double> convolve(const std::vector<double>& a, const std::vector<double>& b) {
  const auto [aLo, aHi] = band(a);
  const auto [bLo, bHi] = band(b);
  if (aLo == aHi || bLo == bHi) return {};
  std::vector<double> out(aHi + bHi - 1, 0.0);
  for (size_t i = aLo; i < aHi; ++i) {
    if (a[i] == 0) continue;
    for (size_t j = bLo; j < bHi; ++j) out[i + j] += a[i] * b[j];
  }
  return out;
}

// Rows of a table of mass by throw count, each with the band of counts that may hold mass:
// the chain below walks and clears only those.
struct Banded {
  Banded(size_t rows, int width)
      : width(width), cells(rows * size_t(width), 0.0), lo(rows, width), hi(rows, -1) {}
  double& at(size_t row, int k) { return cells[row * size_t(width) + size_t(k)]; }
  void add(size_t row, int k, double p) {
    at(row, k) += p;
    widen(row, k, k);
  }
  void widen(size_t row, int from, int to) {
    lo[row] = std::min(lo[row], from);
    hi[row] = std::max(hi[row], to);
  }
  void clear() {
    for (size_t row = 0; row < lo.size(); ++row) {
      for (int k = lo[row]; k <= hi[row]; ++k) at(row, k) = 0;
      lo[row] = width;
      hi[row] = -1;
    }
  }
  void swap(Banded& o) {
    cells.swap(o.cells);
    lo.swap(o.lo);
    hi.swap(o.hi);
  }
  int width;
  std::vector<double> cells;
  std::vector<int> lo, hi;
};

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
  // Row 2s + m: state s, m missed turns pending; thr: row s, throwing within the turn.
  Banded cur(n2, K), nxt(n2, K), thr(size_t(S), K), thr2(size_t(S), K);
  cur.add(0, 0, 1);
  std::vector<double> gPrev{1.0};  // throws of a token not finished after round r - 1
  auto powers = [seats](const std::vector<double>& g) {
    std::vector<std::vector<double>> p{{1.0}};
    for (int j = 1; j < seats; ++j) p.push_back(convolve(p.back(), g));
    return p;
  };
  std::vector<std::vector<double>> prevPow = powers(gPrev);
  std::vector<double> total;
  for (int r = 1; r <= gameRounds; ++r) {
    std::vector<double> f(size_t(K), 0.0);
    for (int s = 0; s < S; ++s) {
      const size_t missed = size_t(2 * s + 1), ready = size_t(2 * s);
      for (int k = cur.lo[missed]; k <= cur.hi[missed]; ++k)
        if (const double m = cur.at(missed, k); m != 0) nxt.add(ready, k, m);
      for (int k = cur.lo[ready]; k <= cur.hi[ready]; ++k)
        if (const double m = cur.at(ready, k); m != 0) thr.add(size_t(s), k, m);
    }
    for (int round = 0; round < 1000; ++round) {
      double more = 0;
      // Each face of the die moves the whole band of a state's counts one count on: a target
      // cell hears only from the cell one count below it, so summing face by face adds the
      // same numbers in the same order as cell by cell.
      for (int s = 0; s < S; ++s) {
        const int lo = thr.lo[size_t(s)], hi = std::min(thr.hi[size_t(s)], K - 2);
        if (lo > hi) continue;
        const double* from = &thr.at(size_t(s), 0);
        for (const Step& st : steps[size_t(s)]) {
          Banded* into = st.end == ThrowEnd::extraThrow ? &thr2 : &nxt;
          const size_t row = st.end == ThrowEnd::plain        ? size_t(2 * st.to)
                             : st.end == ThrowEnd::missedTurn ? size_t(2 * st.to + 1)
                                                              : size_t(st.to);
          double* to = f.data();
          if (st.end != ThrowEnd::finished) {
            into->widen(row, lo + 1, hi + 1);
            to = &into->at(row, 0);
          }
          double moved = 0;
          for (int k = lo; k <= hi; ++k) {
            const double p = from[k] / 6;
            if (p < kTiny) continue;
            to[k + 1] += p;
            moved += p;
          }
          if (st.end == ThrowEnd::extraThrow) more += moved;
        }
      }
      thr.clear();
      thr.swap(thr2);
      if (more < kTiny) break;
    }
    thr.clear();  // specks of extra throws left over are dropped
    cur.clear();
    cur.swap(nxt);
    std::vector<double> gNow(size_t(K), 0.0);
    for (size_t row = 0; row < n2; ++row)
      for (int k = cur.lo[row]; k <= cur.hi[row]; ++k) gNow[size_t(k)] += cur.at(row, k);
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
