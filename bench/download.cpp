// Download of a 50-file game (document, board picture, 40 pictures, 7 sounds, quiz document)
// through LoadWWW from a loopback HTTPS server that answers every request after 50 ms.
// Reported beside two figures: the latency limit, ceil(50 / 8 parallel transfers) x 50 ms, and
// the time of strict one-at-a-time chains, (document + the 40 pictures of the longest chain)
// x 50 ms.
//
//   ninja -C build bench_download && ./build/bench_download
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "authoring/local_server.h"
#include "content/game_load_listener.h"
#include "content/load_www.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/headless/headless.h"
#include "engine/net/http.h"
#include "state/balance.h"

namespace {

namespace fs = std::filesystem;
const int kDelayMs = std::getenv("VELMORA_BENCH_DELAY_MS") ? std::atoi(std::getenv("VELMORA_BENCH_DELAY_MS")) : 50;
constexpr int kFiles = 50, kParallel = 8, kLongestChain = 41;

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

struct Done : eng::Component, GameLoadListener {
  bool ended = false, failed = false;
  void endLoadGame() override { ended = true; }
  void failLoadGame(const std::string&) override { failed = true; }
};

void BM_DownloadGame(benchmark::State& st) {
  const fs::path dir = fs::temp_directory_path() / ("velmora-bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path tree = makeTree(dir);
  if (auto err = authoring::makeCertificates(dir / "tls")) {
    st.SkipWithError(err->c_str());
    return;
  }
  httplib::SSLServer server((dir / "tls/server.pem").c_str(), (dir / "tls/server.key").c_str());
  server.new_task_queue = [] { return new httplib::ThreadPool(64); };
  server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kDelayMs));
    if (req.path.find("..") != std::string::npos) {
      res.status = 404;
      return;
    }
    const fs::path file = tree / req.path.substr(1);
    if (!fs::is_regular_file(file)) {
      res.status = 404;
      return;
    }
    res.set_content(read(file), "application/octet-stream");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });

  eng::Log::toStderr(false);
  eng::Engine::reset();
  Balance::init();
  Balance::setLanguage("en");
  eng::net::Settings net;
  net.caFile = (dir / "tls/ca.pem").string();
  net.pollWaitMs = 1;
  eng::net::Client::get().configure(net);
  size_t maxRunning = 0, frames = 0;
  for (auto _ : st) {
    eng::Engine::reset();
    auto& obj = eng::createObject("SelectServerLogic");
    auto& loader = obj.addComponent<LoadWWW>();
    auto& done = obj.addComponent<Done>();
    eng::Headless h;
    h.step();
    Balance::myPatch = "https://localhost:" + std::to_string(port) + "/Velmora/Servers/";
    Balance::serverId = "bench";
    const auto start = std::chrono::steady_clock::now();
    loader.startLoadWWW("G50");
    h.runUntil(
        [&] {
          maxRunning = std::max(maxRunning, eng::net::Client::get().running());
          ++frames;
          return done.ended || done.failed;
        },
        600);
    st.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!done.ended) st.SkipWithError("the download failed");
  }
  st.counters["max_parallel"] = double(maxRunning);
  st.counters["frames"] = double(frames) / double(st.iterations());
  st.counters["limit_ms"] = double((kFiles + kParallel - 1) / kParallel * kDelayMs);
  st.counters["chains_ms"] = double(kLongestChain * kDelayMs);
  eng::Engine::reset();
  eng::net::Client::get().configure(eng::net::Settings{});
  server.stop();
  thread.join();
  fs::remove_all(dir);
}
BENCHMARK(BM_DownloadGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
