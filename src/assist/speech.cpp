#include "assist/speech.h"

#include <cstdlib>
#include <optional>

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
class SpeechDispatcher : public Speech {
 public:
  explicit SpeechDispatcher(SPDConnection* c) : c_(c) {}
  ~SpeechDispatcher() override { spd_close(c_); }
  void say(const std::string& line, const std::string& language) override {
    if (language != language_) {
      spd_set_language(c_, language.c_str());
      language_ = language;
    }
    // Text priority: every line is spoken, one after another.
    if (spd_say(c_, SPD_TEXT, line.c_str()) < 0) eng::log("speech: a line was not accepted");
  }
  void stop() override { spd_cancel(c_); }

 private:
  SPDConnection* c_;
  std::string language_;
};
#endif

void openSpeechDispatcherWhy(std::string& why) {
#ifdef VELMORA_HAVE_SPEECHD
  why = unavailableWhy("Speech is off: speech-dispatcher does not answer",
                       "Озвучивание недоступно: speech-dispatcher не отвечает");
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
    openSpeechDispatcherWhy(why);
    return nullptr;
  }
  free(error);
  return std::make_unique<SpeechDispatcher>(c);
#else
  openSpeechDispatcherWhy(why);
  return nullptr;
#endif
}

bool speechAvailable(std::string* why) {
  static std::optional<bool> known;
  if (!known) {
    std::string w;
    known = openSpeechDispatcher(w) != nullptr;
  }
  // The reason in the language of now, not of the first ask.
  if (why && !*known) openSpeechDispatcherWhy(*why);
  return *known;
}

}  // namespace assist
