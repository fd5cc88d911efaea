#include "assist/speech.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "engine/core/log.h"
#include "state/balance.h"

#ifdef VELMORA_HAVE_SPEECHD
#include <libspeechd.h>
#endif

namespace assist {

namespace {

std::unique_ptr<Speech>& backend() {
  static std::unique_ptr<Speech> b;
  return b;
}

std::string unavailableWhy(const char* detailEn, const char* detailRu) {
  return Balance::prefix == "ru" ? detailRu : detailEn;
}

#ifdef VELMORA_HAVE_SPEECHD
// Lines go to speech-dispatcher from a thread of their own: a server that stops answering
// (a sound device that hangs, a module that never returns) never holds up the game.
class SpeechDispatcher : public Speech {
 public:
  explicit SpeechDispatcher(SPDConnection* c) : state_(std::make_shared<State>()) {
    state_->connection = c;
    std::thread([s = state_] { run(*s); }).detach();
  }
  ~SpeechDispatcher() override {
    std::lock_guard lock(state_->mutex);
    state_->quit = true;
    state_->queue.clear();
    state_->wake.notify_one();
    // The thread closes the connection once it is free; the state lives as long as it does.
  }
  void say(const std::string& line, const std::string& language) override {
    std::lock_guard lock(state_->mutex);
    state_->queue.push_back({line, language});
    state_->wake.notify_one();
  }
  void stop() override {
    std::lock_guard lock(state_->mutex);
    state_->queue.clear();
    state_->cancel = true;
    state_->wake.notify_one();
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<std::string, std::string>> queue;
    bool cancel = false;
    bool quit = false;
    SPDConnection* connection = nullptr;
  };
  static void run(State& s) {
    std::string language;
    for (;;) {
      std::unique_lock lock(s.mutex);
      s.wake.wait(lock, [&s] { return s.quit || s.cancel || !s.queue.empty(); });
      if (s.quit) break;
      if (s.cancel) {
        s.cancel = false;
        lock.unlock();
        spd_cancel(s.connection);
        continue;
      }
      auto [line, lang] = std::move(s.queue.front());
      s.queue.pop_front();
      lock.unlock();
      if (lang != language) {
        spd_set_language(s.connection, lang.c_str());
        language = lang;
      }
      // Text priority: every line is spoken, one after another.
      spd_say(s.connection, SPD_TEXT, line.c_str());
    }
    spd_close(s.connection);
  }
  std::shared_ptr<State> state_;
};
#endif

#ifdef VELMORA_HAVE_SPEECHD
void notAnsweringWhy(std::string& why) {
  why = unavailableWhy("Speech is off: speech-dispatcher does not answer",
                       "Озвучивание недоступно: speech-dispatcher не отвечает");
}
#endif

void missingWhy(std::string& why) {
#ifdef VELMORA_HAVE_SPEECHD
  why = unavailableWhy("Speech is off: speech-dispatcher is not installed",
                       "Озвучивание недоступно: не установлен speech-dispatcher");
#else
  why = unavailableWhy("Speech is off: this build has no speech-dispatcher",
                       "Озвучивание недоступно: программа собрана без speech-dispatcher");
#endif
}

}  // namespace

Speech* speech() {
  return backend().get();
}

std::unique_ptr<Speech> setSpeech(std::unique_ptr<Speech> b) {
  std::swap(backend(), b);
  return b;
}

std::unique_ptr<Speech> openSpeechDispatcher(std::string& why) {
#ifdef VELMORA_HAVE_SPEECHD
  char* error = nullptr;
  SPDConnection* c = spd_open2("velmora", "game", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
  if (!c) {
    eng::log(std::string("speech: speech-dispatcher does not answer: ") +
             (error ? error : "no reason given"));
    free(error);
    notAnsweringWhy(why);
    return nullptr;
  }
  free(error);
  return std::make_unique<SpeechDispatcher>(c);
#else
  missingWhy(why);
  return nullptr;
#endif
}

bool speechAvailable(std::string* why) {
  // Asking must not start the server: the program is looked for where it is installed.
  static std::optional<bool> known;
  if (!known) {
#ifdef VELMORA_HAVE_SPEECHD
    known = false;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    dirs += ":/usr/bin";
    for (size_t at = 0; at <= dirs.size() && !*known;) {
      const size_t end = std::min(dirs.find(':', at), dirs.size());
      const std::filesystem::path dir = dirs.substr(at, end - at);
      std::error_code ec;
      if (!dir.empty() && std::filesystem::exists(dir / "speech-dispatcher", ec)) known = true;
      at = end + 1;
    }
#else
    known = false;
#endif
  }
  // The reason in the language of now, not of the first ask.
  if (why && !*known) missingWhy(*why);
  return *known;
}

}  // namespace assist
