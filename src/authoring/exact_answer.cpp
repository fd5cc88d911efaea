#include "authoring/exact_answer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "authoring/race_model.h"

namespace authoring {

namespace {

// Mass below this is dropped: the figures are exact to far more digits than they print.
constexpr double kTiny = 1e-15;
constexpr int kMaxRounds = 20000;

// Where one face of the die takes a token from a state, as a row of the chains below: rows
// 2s and 2s + 1 of the next round (state s, with no missed turn pending or with one) or, past
// them, row 2S for a finished token; for an extra throw, row s of the same turn's next throw.
struct Step {
  int row = 0;
  bool extra = false;
  int point = 0;  // where the throw ends
};

// Chances below this at the ends of a distribution are left out of a convolution: each moves
// a figure by less than it, far below the digits printed.
constexpr double kSpeck = 1e-18;

// The sum of p[0, n) in four running sums, so that each addition need not wait for the last.
double sumOf(const double* p, int n) {
  double s[4] = {0, 0, 0, 0};
  int i = 0;
  for (; i + 4 <= n; i += 4)
    for (int j = 0; j < 4; ++j) s[j] += p[i + j];
  for (; i < n; ++i) s[0] += p[i];
  return (s[0] + s[1]) + (s[2] + s[3]);
}

// to[i] += from[i] over [0, n), a pair at a time: each pair is read before it is written, so
// the compiler makes it one vector addition even where it vectorizes no loop on its own.
void addTo(double* to, const double* from, int n) {
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const double a = to[i] + from[i], b = to[i + 1] + from[i + 1];
    to[i] = a;
    to[i + 1] = b;
  }
  if (i < n) to[i] += from[i];
}

// to[i] += c * from[i] over [0, n), a pair at a time as above.
void addScaled(double* to, double c, const double* from, int n) {
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const double a = to[i] + c * from[i], b = to[i + 1] + c * from[i + 1];
    to[i] = a;
    to[i + 1] = b;
  }
  if (i < n) to[i] += c * from[i];
}

// q[i] = from[i] / 6 over [0, n), the specks below kTiny as zeros; a pair at a time as above.
void sixths(double* q, const double* from, int n) {
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const double a = from[i] / 6, b = from[i + 1] / 6;
    q[i] = a < kTiny ? 0.0 : a;
    q[i + 1] = b < kTiny ? 0.0 : b;
  }
  if (i < n) q[i] = from[i] / 6 < kTiny ? 0.0 : from[i] / 6;
}

// A distribution over throw counts from its first to its last entry that matters: v[i] is the
// chance of count lo + i.
struct Counts {
  int lo = 0;
  std::vector<double> v;
};

Counts trimmed(int lo, const double* p, size_t n) {
  size_t a = 0, b = n;
  while (a < b && std::fabs(p[a]) < kSpeck) ++a;
  while (b > a && std::fabs(p[b - 1]) < kSpeck) --b;
  return {lo + int(a), std::vector<double>(p + a, p + b)};
}

Counts convolve(const Counts& a, const Counts& b) {
  if (a.v.empty() || b.v.empty()) return {};
  std::vector<double> out(a.v.size() + b.v.size() - 1, 0.0);
  for (size_t i = 0; i < a.v.size(); ++i)
    if (a.v[i] != 0) addScaled(out.data() + i, a.v[i], b.v.data(), int(b.v.size()));
  return trimmed(a.lo + b.lo, out.data(), out.size());
}

// a += b, each over its own counts.
void addInto(Counts& a, const Counts& b) {
  if (b.v.empty()) return;
  if (a.v.empty()) {
    a = b;
    return;
  }
  if (b.lo < a.lo) {
    a.v.insert(a.v.begin(), size_t(a.lo - b.lo), 0.0);
    a.lo = b.lo;
  }
  a.v.resize(std::max(a.v.size(), size_t(b.lo - a.lo) + b.v.size()), 0.0);
  addTo(&a.v[size_t(b.lo - a.lo)], b.v.data(), int(b.v.size()));
}

// Rows of a table of mass by throw count, each with the band of counts that may hold mass:
// the chain below walks and clears only those. Within one round the counts of every row lie
// a few dozen apart, so the table holds a window of counts from `base` on, widened when a
// band outgrows it, instead of every count a game can reach.
struct Banded {
  explicit Banded(size_t rows) : lo(rows, INT_MAX), hi(rows, -1) {}
  double& at(size_t row, int k) { return cells[row * size_t(width) + size_t(k - base)]; }
  bool empty(size_t row) const { return lo[row] > hi[row]; }
  void widen(size_t row, int from, int to) {
    if (to - base >= width) grow(to - base + 1);
    lo[row] = std::min(lo[row], from);
    hi[row] = std::max(hi[row], to);
  }
  void clearRow(size_t row) {
    if (!empty(row)) std::fill(&at(row, lo[row]), &at(row, hi[row]) + 1, 0.0);
    lo[row] = INT_MAX;
    hi[row] = -1;
  }
  void clear() {
    for (size_t row = 0; row < lo.size(); ++row) clearRow(row);
  }
  // Only while every row is empty: the window starts at count b from then on.
  void rebase(int b) { base = b; }
  // Rare, and kept out of line so that widen stays small enough to be inlined in the loops.
  [[gnu::noinline]] void grow(int need) {
    const int w = std::max(need, width * 2);
    std::vector<double> wider(lo.size() * size_t(w), 0.0);
    for (size_t row = 0; row < lo.size(); ++row)
      if (!empty(row))
        std::copy(&at(row, lo[row]), &at(row, hi[row]) + 1,
                  &wider[row * size_t(w) + size_t(lo[row] - base)]);
    cells.swap(wider);
    width = w;
  }
  void swap(Banded& o) {
    cells.swap(o.cells);
    lo.swap(o.lo);
    hi.swap(o.hi);
    std::swap(width, o.width);
    std::swap(base, o.base);
  }
  int width = 0, base = 0;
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
      const int to = std::max(model.indexOf(o.to), 0);
      const int row = o.end == ThrowEnd::finished     ? 2 * S
                      : o.end == ThrowEnd::missedTurn ? 2 * to + 1
                      : o.end == ThrowEnd::extraThrow ? to
                                                      : 2 * to;
      steps[size_t(s)][size_t(d)] = {row, o.end == ThrowEnd::extraThrow, o.to.point};
    }
  }
  std::vector<int> extraFaces(size_t(S), 0);
  for (int s = 0; s < S; ++s)
    for (const Step& st : steps[size_t(s)]) extraFaces[size_t(s)] += st.extra;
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
  // turn pending, 2s + 1 with one, 2S finished in this round.
  const size_t n2 = size_t(S) * 2;
  std::vector<double> alive(n2 + 1, 0.0), next(n2 + 1, 0.0), throwing(size_t(S), 0.0),
      again(size_t(S), 0.0);
  std::vector<double> thrown(size_t(S), 0.0);  // a sixth of the throws made from each state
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
    for (int s = 0; s < S; ++s) {
      next[size_t(2 * s)] += alive[size_t(2 * s + 1)];  // the missed turn is used up
      throwing[size_t(s)] = alive[size_t(2 * s)];
    }
    for (int round = 0; round < 1000; ++round) {
      double more = 0;
      std::fill(again.begin(), again.end(), 0.0);
      double* const into[2] = {next.data(), again.data()};
      for (int s = 0; s < S; ++s) {
        const double p = throwing[size_t(s)] / 6;
        if (p < kTiny) continue;
        thrown[size_t(s)] += p;
        for (const Step& st : steps[size_t(s)]) {
          into[st.extra][st.row] += p;
          if (st.extra) more += p;
        }
      }
      throwing.swap(again);
      if (more < kTiny) break;
    }
    finish.push_back(next[n2]);
    next[n2] = 0;
    alive.swap(next);
    // What is still racing, summed afresh: the specks dropped above must not keep it up.
    left = 0;
    for (double m : alive) left += m;
  }
  a.stops.assign(size_t(board.size()) + 1, 0.0);
  for (int s = 0; s < S; ++s) {
    a.tokenThrowsMean += 6 * thrown[size_t(s)];
    for (const Step& st : steps[size_t(s)]) a.stops[size_t(st.point)] += thrown[size_t(s)];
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
  // Rows as in the chain above (row 2S: finished in this round); thr: row s, throwing within
  // the turn.
  Banded cur(n2 + 1), nxt(n2 + 1), thr{size_t(S)}, thr2{size_t(S)};
  cur.widen(0, 0, 0);
  cur.at(0, 0) = 1;
  std::vector<double> q;  // a sixth of one row's band, specks left out
  // Seat powers of the throws of a token not finished after the round before and this one.
  auto powers = [seats](const Counts& g) {
    std::vector<Counts> p{{0, {1.0}}};
    for (int j = 1; j < seats; ++j) p.push_back(convolve(p.back(), g));
    return p;
  };
  std::vector<Counts> prevPow = powers({0, {1.0}});
  Counts total;
  for (int r = 1; r <= gameRounds; ++r) {
    // No count of this round is below the lowest of the last round's.
    int base = INT_MAX;
    for (size_t row = 0; row < n2; ++row) base = std::min(base, cur.lo[row]);
    if (base == INT_MAX) base = cur.base;
    nxt.rebase(base);
    thr.rebase(base);
    thr2.rebase(base);
    for (int s = 0; s < S; ++s) {  // the missed turn is used up
      const size_t missed = size_t(2 * s + 1), ready = size_t(2 * s);
      if (cur.empty(missed)) continue;
      nxt.widen(ready, cur.lo[missed], cur.hi[missed]);
      addTo(&nxt.at(ready, cur.lo[missed]), &cur.at(missed, cur.lo[missed]),
            cur.hi[missed] - cur.lo[missed] + 1);
    }
    // The first throw of the turn is made from the ready rows of the round, the extra ones
    // from thr. Each face of the die moves the whole band of a state's counts one count on: a
    // target cell hears only from the cell one count below it, so summing face by face adds
    // the same numbers in the same order as cell by cell.
    for (int round = 0; round < 1000; ++round) {
      Banded& from = round == 0 ? cur : thr;
      double more = 0;
      for (int s = 0; s < S; ++s) {
        const size_t row = round == 0 ? size_t(2 * s) : size_t(s);
        const int lo = from.lo[row], hi = std::min(from.hi[row], K - 2);
        if (lo > hi) continue;
        // A sixth of each count's mass moves on per face; specks are dropped, and the band
        // the faces widen their targets by is the one between the first and last that move.
        q.resize(size_t(hi - lo + 1));
        sixths(q.data(), &from.at(row, lo), hi - lo + 1);
        int a = 0, b = hi - lo;
        while (a <= b && q[size_t(a)] == 0) ++a;
        while (b >= a && q[size_t(b)] == 0) --b;
        if (a > b) continue;
        const int n = b - a + 1, first = lo + a, last = lo + b;
        const double* qs = q.data() + a;
        const double moved = extraFaces[size_t(s)] > 0 ? sumOf(qs, n) : 0;
        for (const Step& st : steps[size_t(s)]) {
          Banded& into = st.extra ? thr2 : nxt;
          into.widen(size_t(st.row), first + 1, last + 1);
          double* to = &into.at(size_t(st.row), first + 1);
          addTo(to, qs, n);
          if (st.extra) more += moved;
        }
      }
      if (round > 0) thr.clear();
      thr.swap(thr2);
      if (more < kTiny) break;
    }
    thr.clear();  // specks of extra throws left over are dropped
    const Counts f = nxt.empty(n2) ? Counts{}
                                   : trimmed(nxt.lo[n2], &nxt.at(n2, nxt.lo[n2]),
                                             size_t(nxt.hi[n2] - nxt.lo[n2] + 1));
    nxt.clearRow(n2);
    cur.clear();
    cur.swap(nxt);
    // The throws of a token still racing after this round, summed row by row.
    int gLo = INT_MAX, gHi = -1;
    for (size_t row = 0; row < n2; ++row) {
      gLo = std::min(gLo, cur.lo[row]);
      gHi = std::max(gHi, cur.hi[row]);
    }
    Counts gNow;
    if (gLo <= gHi) {
      std::vector<double> racing(size_t(gHi - gLo + 1), 0.0);
      for (size_t row = 0; row < n2; ++row)
        if (!cur.empty(row))
          addTo(&racing[size_t(cur.lo[row] - gLo)], &cur.at(row, cur.lo[row]),
                cur.hi[row] - cur.lo[row] + 1);
      gNow = trimmed(gLo, racing.data(), racing.size());
    }
    const std::vector<Counts> nowPow = powers(gNow);
    // Seat s finishes with f while the seats before it are still racing after this round
    // and those after it after the last: f times the sum of those products, convolved once.
    Counts others;
    for (int s = 1; s <= seats; ++s)
      addInto(others, convolve(nowPow[size_t(s - 1)], prevPow[size_t(seats - s)]));
    addInto(total, convolve(others, f));
    prevPow = nowPow;
  }
  a.turns.assign(size_t(total.lo), 0.0);
  a.turns.insert(a.turns.end(), total.v.begin(), total.v.end());
  while (!a.turns.empty() && a.turns.back() < 1e-16) a.turns.pop_back();
  const std::vector<double>& turns = a.turns;
  double sum = 0, mean = 0;
  for (size_t k = 0; k < turns.size(); ++k) {
    sum += turns[k];
    mean += double(k) * turns[k];
  }
  a.turnsMean = sum > 0 ? mean / sum : 0;
  double cdf = 0;
  for (size_t k = 0; k < turns.size(); ++k) {
    cdf += turns[k] / sum;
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
