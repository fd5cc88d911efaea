/*
 * Keeps the local user and the scores in SQLite through a small statement wrapper. Opening
 * prepares the tables inside one write transaction, then the constructor loads the stored user
 * name. A null database handle is the single sign that the service is off, and the methods that
 * use the database test it first. Sign-in has to come before scores are accepted, and each write
 * reports its outcome through the callback before it returns.
 */
#include "services/sqlite_leaderboard.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/core/log.h"

namespace services {

namespace {

// A prepared statement with bound values; finalised when it goes out of scope.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    // A statement that fails to compile stays null: binding then does nothing and step() returns
    // the connection's error code, so callers need to check only the final result.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  Statement& bind(int i, const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not live until the step.
    // Parameter numbers start at 1, while the result columns below start at 0.
    if (stmt_) sqlite3_bind_text(stmt_, i, s.data(), int(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int i, std::int64_t v) {
    if (stmt_) sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  // One step: SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return stmt_ ? sqlite3_step(stmt_) : sqlite3_errcode(db_); }
  // Runs a statement that returns no rows (or ignores them); true when it completed.
  bool run() {
    int rc;
    while ((rc = step()) == SQLITE_ROW) {
    }
    // An error such as SQLITE_BUSY also ends the loop, and only SQLITE_DONE counts as success.
    return rc == SQLITE_DONE;
  }
  std::string text(int col) const {
    // The text is fetched before its byte count because fetching may convert the value, which
    // changes the length. SQL NULL becomes an empty string.
    const unsigned char* t = sqlite3_column_text(stmt_, col);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           size_t(sqlite3_column_bytes(stmt_, col)))
             : std::string();
  }
  std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Run at every opening, hence IF NOT EXISTS. The CHECK keeps local_user to a single row. The
// players column is left out here on purpose of the later step: new and older databases both get
// it from the same ALTER TABLE in open().
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS local_user ("
    " id INTEGER PRIMARY KEY CHECK (id = 1), name TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY, leaderboard TEXT NOT NULL, player TEXT NOT NULL,"
    " turns INTEGER NOT NULL, seat_colour TEXT NOT NULL, rules TEXT NOT NULL,"
    " played_on TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (leaderboard, turns, id)",
};

// A database made before games of different seat counts were ranked apart has no `players`
// column; its results keep 0 there.
bool hasPlayersColumn(sqlite3* db) {
  Statement cols(db, "SELECT 1 FROM pragma_table_info('scores') WHERE name = 'players'");
  return cols.step() == SQLITE_ROW;
}

}  // namespace

SqliteLeaderboard::SqliteLeaderboard(const std::filesystem::path& file) {
  // After a failed opening the user name stays empty too, so the object reports both off and not
  // signed in.
  if (!open(file)) return;
  Statement user(db_, "SELECT name FROM local_user WHERE id = 1");
  if (user.step() == SQLITE_ROW) user_ = user.text(0);
}

SqliteLeaderboard::~SqliteLeaderboard() {
  sqlite3_close(db_);
}

bool SqliteLeaderboard::open(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // NOMUTEX drops SQLite's lock on the connection, so two threads must not use this object at the
  // same time.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  // A failed opening usually still yields a handle that carries the message; it is null only when
  // SQLite could not allocate one.
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    turnOff(db_ ? sqlite3_errmsg(db_) : "out of memory");
    return false;
  }
  // A database held by another program is waited for briefly, then given up for the run.
  sqlite3_busy_timeout(db_, 200);
  {
    Statement wal(db_, "PRAGMA journal_mode = WAL");
    if (wal.step() != SQLITE_ROW || wal.text(0) != "wal") {
      turnOff(sqlite3_errmsg(db_));
      return false;
    }
  }
  // Taking the write lock now finds a locked database before any game needs it.
  if (!Statement(db_, "BEGIN IMMEDIATE").run()) {
    turnOff(sqlite3_errmsg(db_));
    return false;
  }
  for (const char* sql : kSchema)
    if (!Statement(db_, sql).run()) {
      // The message is copied before the rollback, because the next call on the connection
      // replaces it.
      const std::string why = sqlite3_errmsg(db_);
      Statement(db_, "ROLLBACK").run();
      turnOff(why);
      return false;
    }
  // Tested while the write lock is held, so two programs starting together cannot both add the
  // column. SQLite requires a non-null default for a NOT NULL column added this way, and the 0
  // marks the older results.
  if (!hasPlayersColumn(db_) &&
      !Statement(db_, "ALTER TABLE scores ADD COLUMN players INTEGER NOT NULL DEFAULT 0").run()) {
    const std::string why = sqlite3_errmsg(db_);
    Statement(db_, "ROLLBACK").run();
    turnOff(why);
    return false;
  }
  // The tables, the index and the added column become visible together here, or not at all.
  if (!Statement(db_, "COMMIT").run()) {
    turnOff(sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

// The reason arrives as a string of its own, so it does not depend on the handle closed here.
// Clearing db_ is what makes isOn() false, and it leaves the destructor nothing to close.
void SqliteLeaderboard::turnOff(const std::string& why) {
  eng::log("Leaderboard off for this run: " + why);
  sqlite3_close(db_);
  db_ = nullptr;
}

std::string SqliteLeaderboard::userName() const {
  return user_.empty() ? systemUserName() : user_;
}

void SqliteLeaderboard::signIn(const std::string& name, std::function<void(bool)> done) {
  bool ok = false;
  // An empty name is refused because an empty user_ means not signed in.
  if (db_ && !name.empty()) {
    // The fixed id 1 makes a second sign-in replace the first. Scores hold the player's name as
    // text, so earlier results keep the old name. user_ changes only once the row is stored, which
    // keeps memory and database in step.
    Statement put(db_, "INSERT OR REPLACE INTO local_user (id, name) VALUES (1, ?1)");
    ok = put.bind(1, name).run();
    if (ok)
      user_ = name;
    else
      eng::log(std::string("Leaderboard sign-in not stored: ") + sqlite3_errmsg(db_));
  }
  if (done) done(ok);
}

void SqliteLeaderboard::reportScore(const ScoreEntry& e, std::function<void(bool)> done) {
  bool ok = false;
  // Being signed in is only a condition here; the name stored is the one in the entry, not user_.
  if (db_ && signedIn() && !e.leaderboard.empty()) {
    Statement put(db_,
                  "INSERT INTO scores (leaderboard, player, turns, seat_colour, rules, played_on,"
                  " players) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    ok = put.bind(1, e.leaderboard)
             .bind(2, e.player)
             .bind(3, e.turns)
             .bind(4, e.seatColour)
             .bind(5, e.rules)
             .bind(6, e.date)
             .bind(7, std::int64_t(e.players))
             .run();
    if (!ok) eng::log(std::string("Leaderboard score not stored: ") + sqlite3_errmsg(db_));
  }
  if (done) done(ok);
}

std::vector<ScoreEntry> SqliteLeaderboard::top(const Ranking& r, int count) const {
  std::vector<ScoreEntry> rows;
  // A count below zero must not reach the query, since SQLite reads a negative LIMIT as no limit.
  if (!db_ || count <= 0) return rows;
  // Ids grow with insertion, so they settle ties in favour of the earlier result: 30 turns (id 2),
  // 30 (id 5) and 28 (id 7) come out as ids 7, 2, 5. Results stored with 0 players match only a
  // ranking that asks for 0.
  Statement q(db_,
              "SELECT player, turns, seat_colour, rules, played_on FROM scores"
              " WHERE leaderboard = ?1 AND rules = ?2 AND players = ?3"
              " ORDER BY turns ASC, id ASC LIMIT ?4");
  q.bind(1, r.leaderboard).bind(2, r.rules).bind(3, std::int64_t(r.players));
  q.bind(4, std::int64_t(count));
  // The columns follow the SELECT list; leaderboard and seat count are taken from the ranking, as
  // the WHERE clause has fixed them.
  while (q.step() == SQLITE_ROW)
    rows.push_back(
        {r.leaderboard, q.text(0), q.integer(1), q.text(2), q.text(3), q.text(4), r.players});
  return rows;
}

}  // namespace services
