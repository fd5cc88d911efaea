/*
 * Spreads the games over forked workers that send fixed-size records back through one pipe each.
 * The parent polls the pipes, cuts the byte streams into records and files them by game number,
 * then reaps the workers. Only when every result is in does it compute means, shares and 95%
 * intervals, so arrival order cannot affect them.
 */
#include "authoring/played_answer.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace authoring {

// The unsigned arithmetic wraps by definition, and the mixing relies on that. Changing a constant
// or the plus one changes the games that a given run seed produces.
std::uint64_t gameSeed(std::uint64_t seed, int index) {
  // splitmix64 of the run's seed and the game's number: neighbouring games get unrelated seeds.
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(index) + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {

// A pipe may accept only part of the data, so the rest is offered again until all is written.
bool writeAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A game as a worker sends it: index, winner, turns, capped, then one count per point.
std::vector<std::int32_t> encode(int index, const PlayedGame& g, int points) {
  // The fourth number is 2 for failed, 1 for capped and 0 for a normal end; failed wins when both
  // are set.
  std::vector<std::int32_t> out = {index, g.winner, g.turns, g.failed ? 2 : g.capped ? 1 : 0};
  // Missing counts are sent as 0 and surplus ones dropped, since the parent cuts the stream by a
  // fixed record length.
  for (int p = 0; p <= points; ++p)
    out.push_back(static_cast<size_t>(p) < g.stops.size() ? g.stops[size_t(p)] : 0);
  return out;
}

// Plays every step-th game: with 3 workers and 10 games, worker 1 plays 1, 4 and 7. It leaves
// through _exit, so the forked copy neither returns into the parent's code nor runs its exit
// handlers.
[[noreturn]] void work(int fd, int first, int step, int games, std::uint64_t seed, int points,
                       const std::function<GameRunner()>& makeRunner) {
  GameRunner run = makeRunner();
  for (int i = first; i < games; i += step) {
    const auto rec = encode(i, run(gameSeed(seed, i)), points);
    if (!writeAll(fd, rec.data(), rec.size() * sizeof(std::int32_t))) ::_exit(3);
  }
  ::close(fd);
  ::_exit(0);
}

}  // namespace

PlayedAnswer playedAnswer(int games, int jobs, std::uint64_t seed, int seats, int points,
                          int tokensPerSeat, const std::function<GameRunner()>& makeRunner) {
  PlayedAnswer a;
  jobs = std::clamp(jobs, 1, std::max(games, 1));
  const size_t width = 4 + static_cast<size_t>(points) + 1;
  std::vector<std::vector<std::int32_t>> results(static_cast<size_t>(games));
  std::vector<pid_t> pids;
  std::vector<pollfd> fds;
  std::vector<std::vector<char>> pending;
  // Text still buffered at the fork would be copied into the children and could be printed twice.
  std::fflush(nullptr);
  for (int j = 0; j < jobs; ++j) {
    int pipefd[2];
    if (::pipe(pipefd) != 0) {
      a.error = std::string("cannot make a pipe: ") + std::strerror(errno);
      // Workers already started are still drained and reaped below before the error is returned.
      break;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
      a.error = std::string("cannot start a worker: ") + std::strerror(errno);
      ::close(pipefd[0]);
      ::close(pipefd[1]);
      break;
    }
    if (pid == 0) {
      ::close(pipefd[0]);
      for (const pollfd& other : fds) ::close(other.fd);
      work(pipefd[1], j, jobs, games, seed, points, makeRunner);
    }
    ::close(pipefd[1]);
    // The write end is closed in the parent before the next fork, so no later worker inherits it
    // and end of file arrives when this worker exits.
    pids.push_back(pid);
    fds.push_back({pipefd[0], POLLIN, 0});
    pending.emplace_back();
  }
  const size_t recordBytes = width * sizeof(std::int32_t);
  size_t open = fds.size();
  while (open > 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t w = 0; w < fds.size(); ++w) {
      if (fds[w].fd < 0 || !(fds[w].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[1 << 14];
      const ssize_t n = ::read(fds[w].fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ::close(fds[w].fd);
        // poll skips negative descriptors, so the entry can stay and the indexes of fds and
        // pending keep matching.
        fds[w].fd = -1;
        --open;
        continue;
      }
      auto& p = pending[w];
      p.insert(p.end(), buf, buf + n);
      size_t used = 0;
      // A read can end inside a record. With 24 points a record is 29 numbers or 116 bytes, so 300
      // bytes give two records and 68 bytes wait for the next read.
      while (p.size() - used >= recordBytes) {
        std::vector<std::int32_t> rec(width);
        std::memcpy(rec.data(), p.data() + used, recordBytes);
        used += recordBytes;
        if (rec[0] >= 0 && rec[0] < games) results[size_t(rec[0])] = std::move(rec);
      }
      p.erase(p.begin(), p.begin() + static_cast<long>(used));
    }
  }
  // Waiting comes after draining, because a worker blocked on a full pipe would never exit.
  for (pid_t pid : pids) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (a.error.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      a.error = "a worker process ended without finishing its games";
  }
  if (!a.error.empty()) return a;

  // Figures in game order, so that they do not depend on which worker played what.
  a.games = games;
  a.win.assign(size_t(seats), 0.0);
  a.stops.assign(size_t(points) + 1, 0.0);
  double sum = 0, sum2 = 0;
  int counted = 0;
  for (const auto& rec : results) {
    if (rec.empty()) {
      a.error = "a game's result did not arrive";
      return a;
    }
    if (rec[3] == 2) {
      a.error = "game " + std::to_string(&rec - results.data() + 1) + " could not be played";
      return a;
    }
    const int winner = rec[1], turns = rec[2];
    if (rec[3]) ++a.capped;
    if (winner >= 1 && winner <= seats) a.win[size_t(winner - 1)] += 1;
    a.longest = std::max(a.longest, turns);
    if (a.lengths.size() <= size_t(turns)) a.lengths.resize(size_t(turns) + 1, 0);
    ++a.lengths[size_t(turns)];
    // Capped games stay out of the mean and its interval, but count in longest, lengths and stops.
    if (!rec[3]) {
      sum += turns;
      sum2 += double(turns) * turns;
      ++counted;
    }
    for (int p = 0; p <= points; ++p) a.stops[size_t(p)] += rec[size_t(4 + p)];
  }
  const double g = std::max(games, 1);
  const double tokens = g * seats * tokensPerSeat;
  for (double& s : a.stops) s /= tokens;
  a.turnsMean = counted ? sum / counted : 0;
  // Sample variance from the sums: games of 10 and 14 turns give (296 - 288) / 1 = 8, so half is
  // 3.92 around the mean of 12. Rounding can push it slightly below zero, hence the max before the
  // root.
  const double var = counted > 1 ? (sum2 - sum * sum / counted) / (counted - 1) : 0;
  const double half = counted ? 1.96 * std::sqrt(std::max(var, 0.0) / counted) : 0;
  a.turnsCi95 = {a.turnsMean - half, a.turnsMean + half};
  for (double& w : a.win) {
    // Divided by all games, capped ones included, so the shares may add up to less than 1.
    w /= g;
    const double h = 1.96 * std::sqrt(w * (1 - w) / g);
    a.winCi95.push_back({std::max(w - h, 0.0), std::min(w + h, 1.0)});
  }
  return a;
}

}  // namespace authoring
