/*
 * Plays a batch of games in forked processes and turns the results into means, win shares and 95%
 * intervals. Each worker writes one fixed-width record of 32-bit integers per game to its own
 * pipe; the parent polls the pipes, rebuilds whole records from the bytes and adds them to its
 * totals. Only when the pipes are finished and the workers reaped are the totals checked for gaps
 * and failures, then divided into figures. Writer and reader share no framing but the record
 * width, so the two must change together.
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
#include <thread>

#include "engine/core/decode_pool.h"

namespace authoring {

// The + 1 keeps game 0 from mixing the bare seed: with seed 0 the steps below would give 0.
std::uint64_t gameSeed(std::uint64_t seed, int index) {
  // splitmix64 of the run's seed and the game's number: neighbouring games get unrelated seeds.
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(index) + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Asked 8 with 4 cores and 100 MiB at 32 MiB each: 8 is cut to 4, then to 100 / 32 = 3. A core
// count or worker size of 0 means unknown and drops that bound.
int boundedJobs(int asked, unsigned cores, std::uint64_t availableBytes,
                std::uint64_t perWorkerBytes) {
  std::uint64_t n = std::uint64_t(std::max(asked, 1));
  if (cores > 0) n = std::min<std::uint64_t>(n, cores);
  if (perWorkerBytes > 0) n = std::min(n, availableBytes / perWorkerBytes);
  // Memory for less than one worker divides to 0, which is raised to 1 here.
  return int(std::max<std::uint64_t>(n, 1));
}

namespace {

// This machine's available memory (MemAvailable), 0 when it cannot be told.
std::uint64_t availableMemory() {
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return 0;
  char line[256];
  std::uint64_t kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "MemAvailable: %lu kB", &kb) == 1) break;
  std::fclose(f);
  return kb * 1024;
}

// What this process holds in memory now; a worker grows from it to a game of its own.
std::uint64_t residentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long pages = 0, resident = 0;
  const int read = std::fscanf(f, "%lu %lu", &pages, &resident);
  std::fclose(f);
  return read == 2 ? std::uint64_t(resident) * std::uint64_t(::sysconf(_SC_PAGESIZE)) : 0;
}

// A pipe may take only part of the data, so the rest is offered again until all is written.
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
  // The fourth number is 0 for a finished game, 1 for a capped one and 2 for a failed one; failure
  // wins when both are set.
  std::vector<std::int32_t> out = {index, g.winner, g.turns, g.failed ? 2 : g.capped ? 1 : 0};
  // Short stop lists are padded with zeros and long ones cut, so every record has points + 5
  // numbers.
  for (int p = 0; p <= points; ++p)
    out.push_back(static_cast<size_t>(p) < g.stops.size() ? g.stops[size_t(p)] : 0);
  return out;
}

// Games are dealt by stride: of 10 games among 3 workers, worker 1 plays 1, 4 and 7. Leaving by
// _exit skips the exit handlers and stdio buffers inherited from the parent.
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
                          int tokensPerSeat, const std::function<GameRunner()>& makeRunner,
                          const std::function<void(int done)>& progress) {
  int done = 0;
  PlayedAnswer a;
  const std::uint64_t available = availableMemory();
  // No more workers than games, so none starts idle. Unknown memory counts as unlimited, and a
  // worker is reckoned at 32 MiB or more.
  jobs = boundedJobs(std::min(jobs, std::max(games, 1)), std::thread::hardware_concurrency(),
                     available ? available : UINT64_MAX,
                     std::max<std::uint64_t>(2 * residentBytes(), 32 << 20));
  const size_t width = 4 + static_cast<size_t>(points) + 1;
  // The figures are sums of whole numbers, the same in any order: each game is added as it
  // arrives; which games arrived, and the first that failed, are kept by number.
  std::vector<bool> arrived(static_cast<size_t>(games), false);
  int firstFailed = -1;
  std::int64_t sumTurns = 0, sumTurns2 = 0;
  int counted = 0;
  std::vector<std::int64_t> winCount(size_t(std::max(seats, 0)), 0),
      stopCount(size_t(points) + 1, 0);
  auto add = [&](const std::int32_t* rec) {
    const int index = rec[0];
    // The index is checked before it is used as a subscript, and a repeated game is not summed
    // twice.
    if (index < 0 || index >= games || arrived[size_t(index)]) return;
    arrived[size_t(index)] = true;
    if (rec[3] == 2) {
      if (firstFailed < 0 || index < firstFailed) firstFailed = index;
      return;
    }
    const int winner = rec[1], turns = std::max(rec[2], 0);
    if (rec[3]) ++a.capped;
    if (winner >= 1 && winner <= seats) ++winCount[size_t(winner - 1)];
    a.longest = std::max(a.longest, turns);
    if (a.lengths.size() <= size_t(turns)) a.lengths.resize(size_t(turns) + 1, 0);
    ++a.lengths[size_t(turns)];
    // Capped games count in wins, lengths and stops but not in the mean, since their length is the
    // cap's and not the game's.
    if (!rec[3]) {
      sumTurns += turns;
      sumTurns2 += std::int64_t(turns) * turns;
      ++counted;
    }
    for (int p = 0; p <= points; ++p) stopCount[size_t(p)] += rec[size_t(4 + p)];
  };
  std::vector<pid_t> pids;
  std::vector<pollfd> fds;
  std::vector<std::vector<char>> pending;
  // Text still buffered at the fork would be copied into each worker and could be printed again.
  std::fflush(nullptr);
  // No decode may be running on a worker thread when the workers are forked.
  eng::decodePool().settle();
  for (int j = 0; j < jobs; ++j) {
    int pipefd[2];
    if (::pipe(pipefd) != 0) {
      a.error = std::string("cannot make a pipe: ") + std::strerror(errno);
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
    // With the parent's write end closed, the worker's exit shows as end of file, and later
    // workers do not inherit that end.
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
        // poll skips negative descriptors, so the slot stays and w still matches its pending
        // buffer.
        fds[w].fd = -1;
        --open;
        continue;
      }
      // A read can end inside a record. With 20 points a record is 100 bytes, so a full read of
      // 16384 gives 163 records and leaves 84 bytes for the next.
      auto& p = pending[w];
      p.insert(p.end(), buf, buf + n);
      size_t used = 0;
      std::vector<std::int32_t> rec(width);
      while (p.size() - used >= recordBytes) {
        std::memcpy(rec.data(), p.data() + used, recordBytes);
        used += recordBytes;
        add(rec.data());
        ++done;
      }
      p.erase(p.begin(), p.begin() + static_cast<long>(used));
      if (progress && used) progress(done);
    }
  }
  // Waiting follows reading because a worker blocked on a full pipe cannot exit.
  for (pid_t pid : pids) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (a.error.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      a.error = "a worker process ended without finishing its games";
  }
  if (!a.error.empty()) return a;

  // The first game in order that did not arrive or failed names the fault.
  const long missing = std::find(arrived.begin(), arrived.end(), false) - arrived.begin();
  // When every game arrived, missing equals games. Otherwise the lower number is reported,
  // whatever the order of arrival.
  if (missing < games && (firstFailed < 0 || missing < firstFailed)) {
    a.error = "a game's result did not arrive";
    return a;
  }
  if (firstFailed >= 0) {
    a.error = "game " + std::to_string(firstFailed + 1) + " could not be played";
    return a;
  }
  a.games = games;
  a.win.assign(winCount.begin(), winCount.end());
  a.stops.assign(stopCount.begin(), stopCount.end());
  const double sum = double(sumTurns), sum2 = double(sumTurns2);
  const double g = std::max(games, 1);
  const double tokens = g * seats * tokensPerSeat;
  for (double& s : a.stops) s /= tokens;
  a.turnsMean = counted ? sum / counted : 0;
  // Sample variance from the two sums: turns 10 and 14 give 296 - 24 * 24 / 2 = 8, so the interval
  // is 12 ± 3.92. Rounding can leave a tiny negative, hence the clamp below.
  const double var = counted > 1 ? (sum2 - sum * sum / counted) / (counted - 1) : 0;
  const double half = counted ? 1.96 * std::sqrt(std::max(var, 0.0) / counted) : 0;
  a.turnsCi95 = {a.turnsMean - half, a.turnsMean + half};
  for (double& w : a.win) {
    // Games without a winner stay in the divisor, so the shares may add up to less than 1.
    w /= g;
    const double h = 1.96 * std::sqrt(w * (1 - w) / g);
    a.winCi95.push_back({std::max(w - h, 0.0), std::min(w + h, 1.0)});
  }
  return a;
}

}  // namespace authoring
