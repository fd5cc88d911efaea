// The platform's game services as the game code sees them: a local user who signs in, and
// leaderboards given by identifier that take the turn count of a won game. The panels talk
// to this interface; a backend behind it keeps the scores (the desktop one in SQLite).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace services {

// One stored result of a leaderboard.
struct ScoreEntry {
  std::string leaderboard;  // identifier from the game document
  std::string player;       // the signed-in name
  std::int64_t turns = 0;   // numHod of the won game: fewer is better
  std::string seatColour;   // "red", "blue", "green" or "magenta"
  std::string rules;        // "Classic" or "Modern"
  std::string date;         // day of the win, "YYYY-MM-DD" (UTC)
  int players = 0;          // seats of the game; 0 for results kept before seats were counted
};

// The results that rank together: one leaderboard, one rule set, one number of seats.
struct Ranking {
  std::string leaderboard;
  std::string rules;  // "Classic" or "Modern"
  int players = 0;
};

class GameServices {
 public:
  virtual ~GameServices() = default;
  // False when the service cannot be used in this run.
  virtual bool isOn() const = 0;
  // The local user has signed in (in this run or an earlier one).
  virtual bool signedIn() const = 0;
  // The signed-in name; before sign-in the name proposed to the player.
  virtual std::string userName() const = 0;
  // Signs the local user in under `name`; `done` receives success (on the main thread).
  virtual void signIn(const std::string& name, std::function<void(bool)> done) = 0;
  virtual void reportScore(const ScoreEntry& entry, std::function<void(bool)> done) = 0;
  // The best `count` results of a ranking, fewest turns first (earlier wins first on a tie).
  // Empty when the service is off.
  virtual std::vector<ScoreEntry> top(const Ranking& ranking, int count) const = 0;
};

// The service used by the panels; a switched-off one until a backend is set.
GameServices& gameServices();
void setGameServices(std::unique_ptr<GameServices> backend);

// Name of a seat's token colour for the stored results.
std::string seatColourName(int seat);
// Today's date in UTC as "YYYY-MM-DD".
std::string todayUtc();
// The system user's name (login name), "Player" when the system gives none.
std::string systemUserName();

}  // namespace services
