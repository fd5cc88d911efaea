// Download of a 50-file game (document, board picture, 40 pictures, 7 sounds, quiz document)
// through LoadWWW from nginx on 127.0.0.1 (TLS, HTTP/2, as the download tests and
// `velmora serve` run it) where every request waits 50 ms before it is answered. Reported
// beside two figures: the latency limit, two round trips (the document, then every other file
// at once on the one HTTP/2 connection), and the time of strict one-at-a-time chains,
// (document + the 40 pictures of the longest chain) x 50 ms.
// A second benchmark loads the same game again from the cache: every file is asked for
// conditionally and answered 304 after the same delay.
//
//   ninja -C build bench_download && ./build/bench_download
//   VELMORA_BENCH_DELAY_MS=0 ./build/bench_download     the per-request cost alone
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "content/game_cache.h"
#include "content/game_load_listener.h"
#include "content/load_www.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/headless/headless.h"
#include "engine/net/http.h"
#include "serve/local_server.h"
#include "state/balance.h"

namespace {

namespace fs = std::filesystem;
const int kDelayMs =
    std::getenv("VELMORA_BENCH_DELAY_MS") ? std::atoi(std::getenv("VELMORA_BENCH_DELAY_MS")) : 50;
constexpr int kRoundTrips = 2, kLongestChain = 41;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game: a shipped document with 40 pictures and 7 sounds listed, and a quiz.
fs::path makeTree(const fs::path& dir) {
  const fs::path res = eng::defaultAssetsDir() / "Resources";
  const fs::path game = dir / "tree/Velmora/Servers/bench/G50";
  fs::create_directories(game / "images");
  fs::create_directories(game / "sounds");
  std::string doc = read(res / "Q73100003/game_xml_en.xml");
  std::string images, sounds;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "p" + std::to_string(i) + ".jpg";
    fs::copy_file(res / "Q73100002/images/fish.jpg", game / "images" / name,
                  fs::copy_options::overwrite_existing);
    images += (i ? ";" : "") + name;
  }
  for (int i = 0; i < 7; ++i) {
    const std::string name = "s" + std::to_string(i) + ".wav";
    fs::copy_file(res / "sounds/snd_12.wav", game / "sounds" / name,
                  fs::copy_options::overwrite_existing);
    sounds += (i ? ";" : "") + name;
  }
  auto replace = [&](const std::string& tag, const std::string& value) {
    const size_t a = doc.find("<" + tag + ">"), b = doc.find("</" + tag + ">");
    doc.replace(a, b - a, "<" + tag + ">" + value);
  };
  replace("images", images);
  replace("sounds", sounds);
  replace("quizname", "quiz_xml_en");
  std::ofstream(game / "game_xml_en.xml") << doc;
  fs::copy_file(res / "Q73100003/game_sprite.jpg", game / "game_sprite.jpg",
                fs::copy_options::overwrite_existing);
  fs::copy_file(res / "Q73100002/quiz_xml_en.xml", game / "quiz_xml_en.xml",
                fs::copy_options::overwrite_existing);
  return dir / "tree";
}

// Answers every HTTP request on 127.0.0.1 with 204 after kDelayMs, one thread a connection.
// nginx opens a connection to it for each request it holds, many at once: the queue of
// waiting connections is long, since a dropped one is retried only after a second.
class DelayBackend {
 public:
  int start() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(fd_, 512) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return 0;
    accepter_ = std::thread([this] {
      for (;;) {
        const int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return;  // the socket was shut down
        std::thread([c] { answer(c); }).detach();
      }
    });
    return ntohs(a.sin_port);
  }
  ~DelayBackend() {
    if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
    if (accepter_.joinable()) accepter_.join();
    if (fd_ >= 0) close(fd_);
  }

 private:
  static void answer(int c) {
    std::string got;
    char buf[4096];
    while (got.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, size_t(n));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kDelayMs));
    const std::string reply = "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
    send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
    close(c);
  }
  int fd_ = -1;
  std::thread accepter_;
};

// nginx serving the tree, holding every request of the game folder for kDelayMs: before it
// serves a file (or answers 304) it asks the delaying backend (auth_request). nginx itself
// serves the files, their validators and the 304s, as it does for a real server.
class DelayedServer {
 public:
  std::optional<std::string> start(const fs::path& dir, const fs::path& tree) {
    const int backendPort = backend_.start();
    if (backendPort <= 0) return "the delaying backend cannot listen";
    serve::ServerOptions o;
    o.tree = tree;
    o.dir = dir;
    o.extraLocations =
        "    location /Velmora/Servers/ { auth_request /delay; try_files $uri =404; }\n"
        "    location = /delay { internal; proxy_pass http://127.0.0.1:" +
        std::to_string(backendPort) +
        "; proxy_pass_request_body off; proxy_set_header Content-Length \"\"; }\n";
    return nginx_.start(o);
  }
  std::string base() const { return nginx_.baseUrl() + "Velmora/Servers/"; }
  fs::path caFile() const { return nginx_.caFile(); }
  ~DelayedServer() { nginx_.stop(); }

 private:
  DelayBackend backend_;  // outlives nginx
  serve::LocalServer nginx_;
};

struct Done : eng::Component, GameLoadListener {
  bool ended = false, failed = false;
  void endLoadGame() override { ended = true; }
  void failLoadGame(const std::string&) override { failed = true; }
};

// What the benchmarks share: the tree, the server, the cache folder and the network settings.
struct Setup {
  fs::path dir;
  DelayedServer server;
  std::string error;

  Setup() : dir(fs::temp_directory_path() / ("velmora-bench-" + std::to_string(getpid()))) {
    fs::remove_all(dir);
    const fs::path tree = makeTree(dir);
    if (auto err = server.start(dir / "nginx", tree)) {
      error = *err;
      return;
    }
    content::GameCache::setRoot(dir / "cache");
    eng::Log::toStderr(false);
    eng::Engine::reset();
    Balance::init();
    Balance::setLanguage("en");
    eng::net::Settings net;
    net.caFile = server.caFile().string();
    net.pollWaitMs = 1;
    eng::net::Client::get().configure(net);
  }
  ~Setup() {
    eng::Engine::reset();
    eng::net::Client::get().configure(eng::net::Settings{});
    content::GameCache::setRoot({});
    fs::remove_all(dir);
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

struct Load {
  double seconds = 0;
  bool ok = false;
  size_t maxRunning = 0, frames = 0;
  int unchanged = 0;
  std::uint64_t requests = 0;
};

// One load of the game through LoadWWW, timed from startLoadWWW to endLoadGame.
Load loadGame() {
  Load l;
  eng::Engine::reset();
  auto& obj = eng::createObject("SelectServerLogic");
  auto& loader = obj.addComponent<LoadWWW>();
  auto& done = obj.addComponent<Done>();
  eng::Headless h;
  h.step();
  Balance::myPatch = setup().server.base();
  Balance::serverId = "bench";
  const std::uint64_t before = eng::net::Client::get().started();
  const auto start = std::chrono::steady_clock::now();
  loader.startLoadWWW("G50");
  h.runUntil(
      [&] {
        l.maxRunning = std::max(l.maxRunning, eng::net::Client::get().running());
        ++l.frames;
        return done.ended || done.failed;
      },
      600);
  l.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  l.ok = done.ended;
  l.unchanged = loader.unchangedFiles();
  l.requests = eng::net::Client::get().started() - before;
  return l;
}

void report(benchmark::State& st, const Load& sum) {
  const double n = double(st.iterations());
  st.counters["max_parallel"] = double(sum.maxRunning);
  st.counters["frames"] = double(sum.frames) / n;
  st.counters["requests"] = double(sum.requests) / n;
  st.counters["unchanged"] = double(sum.unchanged) / n;
  st.counters["limit_ms"] = double(kRoundTrips * kDelayMs);
  st.counters["chains_ms"] = double(kLongestChain * kDelayMs);
}

template <bool kCached>
void BM_Download(benchmark::State& st) {
  if (!setup().error.empty()) {
    st.SkipWithError(setup().error.c_str());
    return;
  }
  const fs::path cache = content::GameCache::root();
  fs::remove_all(cache);
  if (kCached && !loadGame().ok) {
    st.SkipWithError("the first download failed");
    return;
  }
  Load sum;
  for (auto _ : st) {
    if (!kCached) fs::remove_all(cache);  // every file is fetched in full
    const Load l = loadGame();
    st.SetIterationTime(l.seconds);
    if (!l.ok) {
      st.SkipWithError("the download failed");
      break;
    }
    sum.maxRunning = std::max(sum.maxRunning, l.maxRunning);
    sum.frames += l.frames;
    sum.unchanged += l.unchanged;
    sum.requests += l.requests;
  }
  report(st, sum);
}

void BM_DownloadGame(benchmark::State& st) {
  BM_Download<false>(st);
}
void BM_DownloadGameFromCache(benchmark::State& st) {
  BM_Download<true>(st);
}
BENCHMARK(BM_DownloadGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DownloadGameFromCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
