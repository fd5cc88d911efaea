/*
 * Holds the one game-services backend of the process and a few helpers for filling in a score. The
 * holder starts with a switched-off backend and goes back to it when given null, so callers can
 * use the returned reference without a null test. Replacing the backend destroys the previous one,
 * so such a reference must not be kept across a change.
 */
#include "services/game_services.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <ctime>

namespace services {

namespace {

// Used while no backend is set: nothing is signed in, nothing is stored.
class ServicesOff : public GameServices {
 public:
  bool isOn() const override { return false; }
  bool signedIn() const override { return false; }
  std::string userName() const override { return {}; }
  // Answers at once with failure, so a caller that waits for the callback still goes on.
  void signIn(const std::string&, std::function<void(bool)> done) override {
    if (done) done(false);
  }
  void reportScore(const ScoreEntry&, std::function<void(bool)> done) override {
    if (done) done(false);
  }
  std::vector<ScoreEntry> top(const Ranking&, int) const override { return {}; }
};

std::unique_ptr<GameServices>& current() {
  // Created on first use, so it also works for a call made during static initialisation.
  static std::unique_ptr<GameServices> backend = std::make_unique<ServicesOff>();
  return backend;
}

}  // namespace

GameServices& gameServices() {
  return *current();
}

void setGameServices(std::unique_ptr<GameServices> backend) {
  current() = backend ? std::move(backend) : std::make_unique<ServicesOff>();
}

std::string seatColourName(int seat) {
  static const std::array<const char*, 5> names = {"", "red", "blue", "green", "magenta"};
  // The empty entry 0 lets the seat number serve as the index: seat 2 gives "blue", while 0, 5 or
  // a negative seat gives "".
  return seat >= 1 && seat <= 4 ? names[size_t(seat)] : "";
}

std::string todayUtc() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

std::string systemUserName() {
  // The password database comes first, then the environment; empty names count as absent. The name
  // is copied into the result because getpwuid keeps it in storage that later calls reuse.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
  for (const char* var : {"USER", "LOGNAME"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "Player";
}

}  // namespace services
