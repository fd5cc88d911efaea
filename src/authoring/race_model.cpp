/*
 * Turns a board into a finite graph of token states, a state being a point plus the carousel the
 * token rides, or 0 for none. resolve walks one die throw and hands the stop to chain, which
 * follows jumps, questions and the strict end's step back until each branch has an outcome with
 * its chance. explore applies resolve to every state it reaches from the first, then works
 * backwards to find which of them can finish.
 */
#include "authoring/race_model.h"

#include <algorithm>
#include <deque>

#include "board/board_strings.h"

namespace authoring {

namespace {

// The ordered bounds make the loop at least one point long, which the wrapping in resolve needs in
// order to end.
bool validLoop(const board::BoardDescription& b, const board::PointDescription& p) {
  return p.type == 7 && p.carousel1 >= 1 && p.carousel2 <= b.size() && p.carousel1 <= p.carousel2;
}

}  // namespace

RaceModel::RaceModel(const board::BoardDescription& board, bool strict)
    : board_(board), strict_(strict) {
  const int n = board_.size();
  // A square table keyed by point and carousel, with -1 for pairs that are no state. With 10
  // points, point 3 on carousel 7 is at 3 * 11 + 7 = 40.
  index_.assign(static_cast<size_t>((n + 1) * (n + 1)), -1);
  auto add = [&](int point, int carousel) {
    index_[static_cast<size_t>(point * (n + 1) + carousel)] = stateCount();
    states_.push_back({point, carousel});
  };
  // Plain points go first, so state 0 is point 1 off any carousel, where explore starts.
  for (int p = 1; p <= n; ++p) add(p, 0);
  for (int c = 1; c <= n; ++c) {
    const board::PointDescription& entry = board_.point(c);
    if (!validLoop(board_, entry)) continue;
    for (int p = entry.carousel1; p <= entry.carousel2; ++p) add(p, c);
  }
}

int RaceModel::indexOf(TokenState s) const {
  const int n = board_.size();
  if (!onBoard(s.point) || s.carousel < 0 || s.carousel > n) return -1;
  return index_[static_cast<size_t>(s.point * (n + 1) + s.carousel)];
}

std::vector<ThrowOutcome> RaceModel::resolve(TokenState from, int die) const {
  std::vector<ThrowOutcome> out;
  const int pos = from.point;
  const int end = board_.finalPoint;
  int a = pos + die;
  int winDown = 0;
  ThrowOutcome o;
  o.to = from;
  if (from.carousel != 0) {
    // A carousel wraps the walk round its loop and knows no final point.
    const board::PointDescription& entry = board_.point(from.carousel);
    // On a loop from 5 to 8, a token on 7 that throws 6 gets 13, then 9, then 5.
    const int length = entry.carousel2 - entry.carousel1 + 1;
    while (a > entry.carousel2) a -= length;
    o.to.point = a;
  } else if (a >= end) {
    // The walk stops on the final point; what is left over is the strict end's step back.
    const int walk = end - pos;
    // With the end at 30, a token on 28 that throws 5 stops on 30 with 3 left over. The remainder
    // is passed on in either mode, but chain uses it only when strict.
    winDown = a - end;
    o.to.point = walk > 0 ? end : pos;
  } else {
    o.to.point = a;
  }
  chain(std::move(o), 0, winDown, out);
  return out;
}

// Follows one outcome to its stop and appends the results to out. Questions and step backs
// recurse, passing the jump count along so that the limit holds over the whole throw.
void RaceModel::chain(ThrowOutcome o, int jumps, int winDown,
                      std::vector<ThrowOutcome>& out) const {
  const int n = board_.size();
  // Since the last step back: coming again to a point that moves the token on means the
  // jumps go round for ever.
  const size_t segment = o.landed.size();
  // Only marks the outcome; the jump limit is what ends the loop. A question's jump recurses too,
  // so it also starts a new segment.
  auto loops = [&](const ThrowOutcome& x, int to) {
    const int t = board_.point(to).type;
    return (t == 3 || t == 4 || t == 7) && std::find(x.landed.begin() + static_cast<long>(segment),
                                                     x.landed.end(), to) != x.landed.end();
  };
  auto jumpTo = [&](TokenState to) {
    if (loops(o, to.point)) o.jumpLoop = true;
    o.to = to;
    ++jumps;
  };
  for (;;) {
    const int p = o.to.point;
    o.landed.push_back(p);
    const board::PointDescription& point = board_.point(p);
    int type = point.type;
    // The game ends a chain of jumps once it has made as many as the board has points.
    const bool movesOn = type == 3 || type == 4 || type == 6 || type == 7;
    // As type 0 the point becomes an ordinary stop, which guarantees an end even when jumps form a
    // circle.
    if (movesOn && jumps >= std::max(n, 1)) type = 0;

    ThrowEnd kind = ThrowEnd::plain;
    // A target off the board is ignored and the token stops here normally.
    if (type == 3 && onBoard(point.numberTo)) {
      jumpTo({point.numberTo, 0});
      continue;
    }
    if (type == 4) {
      o.returnedToStart = true;
      jumpTo({onBoard(point.numberTo) ? point.numberTo : 1, 0});
      continue;
    }
    if (type == 7 && validLoop(board_, point)) {
      // The entry point's number becomes the carousel part of the state, by which resolve later
      // finds the loop.
      jumpTo({point.carousel1, p});
      continue;
    }
    if (type == 6) {
      o.asked = true;
      std::vector<std::string> results = board::split(point.quizresult, '|');
      // Results are equally likely: a chance of 0.5 over four results gives 0.125 each, so nested
      // questions multiply.
      const double share = o.chance / static_cast<double>(results.size());
      for (const std::string& r : results) {
        ThrowOutcome q = o;
        q.chance = share;
        const char first = r.empty() ? '0' : r[0];
        ThrowEnd qkind = ThrowEnd::plain;
        if (first == '1') qkind = ThrowEnd::extraThrow;
        if (first == '2') qkind = ThrowEnd::missedTurn;
        // Point 0 means no jump. "3^12" leads to point 12, while a missing, unreadable or
        // off-board target leaves the 0 and the result counts as a plain stop.
        TokenState to{0, 0};
        if (first == '3') {
          const auto parts = board::split(r, '^');
          const auto target = parts.size() > 1 ? board::parseInt(parts[1]) : std::nullopt;
          if (target && onBoard(*target)) to = {*target, 0};
        }
        if (first == '4') to = {1, 0};
        if (to.point != 0) {
          if (loops(q, to.point)) q.jumpLoop = true;
          q.to = to;
          // This jump bypasses jumpTo, so it is counted here. The left-over steps go along and are
          // applied where the branch finally stops.
          chain(std::move(q), jumps + 1, winDown, out);
          continue;
        }
        // The result's own effect, then the strict end's step back as after any stop.
        if (strict_ && winDown != 0) {
          const int back = std::max(std::min(winDown, q.to.point - 1), 0);
          q.to.point -= back;
          const size_t before = out.size();
          chain(std::move(q), jumps, 0, out);
          // Only outcomes added by this recursion are touched, and a finish or an effect met after
          // stepping back takes precedence over the pending one.
          for (size_t i = before; i < out.size(); ++i)
            if (out[i].end == ThrowEnd::plain && qkind != ThrowEnd::plain) out[i].end = qkind;
          continue;
        }
        q.end = q.to.point == board_.finalPoint ? ThrowEnd::finished : qkind;
        out.push_back(std::move(q));
      }
      return;
    }
    if (type == 1) kind = ThrowEnd::extraThrow;
    if (type == 2) kind = ThrowEnd::missedTurn;

    if (strict_ && winDown != 0) {
      // Strict end: the token steps back by what the throw had left over, and the point it
      // comes to runs its event too. A pending extra throw or missed turn stays pending.
      const int back = std::max(std::min(winDown, p - 1), 0);
      o.to.point = p - back;
      winDown = 0;
      const size_t before = out.size();
      chain(std::move(o), jumps, 0, out);
      for (size_t i = before; i < out.size(); ++i)
        if (out[i].end == ThrowEnd::plain && kind != ThrowEnd::plain) out[i].end = kind;
      return;
    }
    // Finishing outranks the point's own extra throw or missed turn.
    o.end = p == board_.finalPoint ? ThrowEnd::finished : kind;
    out.push_back(std::move(o));
    return;
  }
}

// Breadth-first search over the states. Those not reached keep an empty outcome list and canFinish
// false, so read canFinish together with reached.
RaceModel::Graph RaceModel::explore() const {
  Graph g;
  const size_t count = states_.size();
  g.reached.assign(count, false);
  g.outcomes.assign(count, {});
  g.canFinish.assign(count, false);
  std::vector<std::vector<int>> from(count);  // reversed edges
  std::deque<int> queue{0};
  g.reached[0] = true;
  while (!queue.empty()) {
    const int s = queue.front();
    queue.pop_front();
    auto& outs = g.outcomes[static_cast<size_t>(s)];
    for (int die = 1; die <= 6; ++die) {
      // Entry die - 1 of the list holds the outcomes of that die.
      outs.push_back(resolve(states_[static_cast<size_t>(s)], die));
      for (const ThrowOutcome& o : outs.back()) {
        if (o.end == ThrowEnd::finished) {
          g.canFinish[static_cast<size_t>(s)] = true;
          continue;
        }
        const int t = indexOf(o.to);
        if (t < 0) continue;
        // Several throws may add the same edge; the backward pass tolerates this because it queues
        // a state only when its flag first turns true.
        from[static_cast<size_t>(t)].push_back(s);
        if (!g.reached[static_cast<size_t>(t)]) {
          g.reached[static_cast<size_t>(t)] = true;
          queue.push_back(t);
        }
      }
    }
  }
  // The queue is empty again here and is refilled with states that finish in one throw. Following
  // the reversed edges then marks every state that leads to one of them.
  for (size_t s = 0; s < count; ++s)
    if (g.canFinish[s]) queue.push_back(static_cast<int>(s));
  while (!queue.empty()) {
    const int t = queue.front();
    queue.pop_front();
    for (int s : from[static_cast<size_t>(t)])
      if (!g.canFinish[static_cast<size_t>(s)]) {
        g.canFinish[static_cast<size_t>(s)] = true;
        queue.push_back(s);
      }
  }
  return g;
}

}  // namespace authoring
