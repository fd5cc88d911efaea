// Spoken feedback: lines handed to a speech backend in the order they happen. The window
// speaks through speech-dispatcher; tests put a recording backend in its place.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace assist {

class Speech {
 public:
  virtual ~Speech() = default;
  // Queues a line in a language ("ru" or "en"); lines are spoken one after another.
  virtual void say(const std::string& line, const std::string& language) = 0;
  // Cuts short what is being said and drops what waits.
  virtual void stop() = 0;
};

// Keeps every line and every stop, in order.
class RecordingSpeech : public Speech {
 public:
  struct Line {
    std::string text;
    std::string language;
  };
  void say(const std::string& line, const std::string& language) override {
    lines.push_back({line, language});
  }
  void stop() override { ++stops; }
  std::vector<Line> lines;
  int stops = 0;
};

// The backend lines go to; nullptr while none is set up.
Speech* speech();
// Puts a backend in place (nullptr removes it); returns the one it replaces.
std::unique_ptr<Speech> setSpeech(std::unique_ptr<Speech> backend);

// A connection to speech-dispatcher; nullptr when it cannot be had, `why` then says why in
// the player's words (the build has no speech-dispatcher, or it does not answer).
std::unique_ptr<Speech> openSpeechDispatcher(std::string& why);
// Whether speech-dispatcher can be used on this machine, asked once per run; `why` as above.
bool speechAvailable(std::string* why = nullptr);

}  // namespace assist
