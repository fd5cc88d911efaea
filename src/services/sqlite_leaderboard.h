// Desktop game services: the local user and every leaderboard in one SQLite database in the
// data folder. The database runs with a write-ahead journal, so a crash during a write never
// corrupts it; every statement is prepared with bound values. A database that cannot be
// opened, read or locked for writing turns the service off for the run, with a log line.
#pragma once

#include <filesystem>

#include "services/game_services.h"

struct sqlite3;

namespace services {

class SqliteLeaderboard : public GameServices {
 public:
  // Opens (or creates) the database; isOn() tells whether that worked.
  explicit SqliteLeaderboard(const std::filesystem::path& file);
  ~SqliteLeaderboard() override;
  SqliteLeaderboard(const SqliteLeaderboard&) = delete;
  SqliteLeaderboard& operator=(const SqliteLeaderboard&) = delete;

  bool isOn() const override { return db_ != nullptr; }
  bool signedIn() const override { return !user_.empty(); }
  std::string userName() const override;
  void signIn(const std::string& name, std::function<void(bool)> done) override;
  void reportScore(const ScoreEntry& entry, std::function<void(bool)> done) override;
  std::vector<ScoreEntry> top(const Ranking& ranking, int count) const override;

  // File name of the database inside the data folder.
  static constexpr const char* fileName = "leaderboard.sqlite";

 private:
  bool open(const std::filesystem::path& file);
  void turnOff(const std::string& why);

  sqlite3* db_ = nullptr;
  std::string user_;  // signed-in name, empty before sign-in
};

}  // namespace services
