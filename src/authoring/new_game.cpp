/*
 * Writes a small playable game folder for an author to start from. layout() decides the points
 * once, and that one Board feeds both the pictures and the XML lists, so they agree. makeNewGame()
 * checks the options, then builds everything in a staging folder beside the target and renames it
 * as the last step; a failure before that removes the staging folder. The quiz texts, the right
 * answers and the quiz point's results are set in separate functions and have to be changed
 * together.
 */
#include "authoring/new_game.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "authoring/drawing.h"
#include "content/url_segment.h"
#include "state/game_name.h"

namespace fs = std::filesystem;

namespace authoring {

namespace {

constexpr int kWidth = 2048, kHeight = 1024;

// The defaults describe a plain point whose fields can be written out as they are. The jump target
// is a point number from 1, with 0 for none.
struct Point {
  int type = 0;
  int to = 0;  // jump target
  std::string typemove = "0";
  double x = 0, y = 0;
  std::string quiztype = "0", quizresult = "0";
};

struct Board {
  std::vector<Point> points;  // point p at index p - 1
  double zone = 1;
};

// Writes two decimals and trims them: 2.50 gives "2.5" and 3.00 gives "3". The zeros of 100
// survive because trimming stops at the decimal point, and a tiny negative value ends as "0", not
// "-0".
std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// A snake of rows across the picture, from the top left; a few events spread along it.
Board layout(int n, bool quiz) {
  Board b;
  // The picture is twice as wide as high, hence the 2n: 20 points give 7 columns (the root of 40,
  // rounded up) and 3 rows. At least two columns are needed, since the spacing divides by cols -
  // 1.
  const int cols = std::clamp(int(std::ceil(std::sqrt(2.0 * n))), 2, n);
  const int rows = (n + cols - 1) / cols;
  const double halfW = kWidth / 200.0 - 1.2, halfH = kHeight / 200.0 - 1.0;
  // A single row has no vertical spacing, so dy borrows dx and leaves the zone size to the
  // columns.
  const double dx = 2 * halfW / (cols - 1), dy = rows > 1 ? 2 * halfH / (rows - 1) : dx;
  b.zone = std::clamp(std::min(dx, dy) * 0.8, 0.1, 1.2);
  for (int i = 0; i < n; ++i) {
    // Odd rows run from right to left, which keeps neighbours adjacent: with 7 columns, index 7
    // gets column 6, right below index 6.
    const int r = i / cols, c = r % 2 ? cols - 1 - i % cols : i % cols;
    Point p;
    p.x = -halfW + c * dx;
    p.y = rows > 1 ? halfH - r * dy : 0;
    b.points.push_back(p);
  }
  b.points.back().type = 9;
  std::vector<bool> used(size_t(n) + 1, false);
  used[1] = used[size_t(n)] = true;
  // Turns a fraction of the way into a point number and reserves it, so that no point gets two
  // events. 0 means that the point was taken, and callers then leave the event out.
  auto take = [&](double at) -> int {
    const int p = std::clamp(int(std::lround(at * n)), 2, n - 1);
    if (n < 3 || used[size_t(p)]) return 0;
    used[size_t(p)] = true;
    return p;
  };
  // With 20 points the jump leads from 5 to 9, the extra throw is on 7 and the missed turn on 13.
  // The jump's target is reserved as well, so no other event waits where the token lands.
  if (n >= 10) {
    const int from = take(0.25), to = take(0.45);
    if (from && to) {
      Point& p = b.points[size_t(from - 1)];
      p.type = 3;
      p.to = to;
      // A move symbol has room for one digit, so a jump of 20 points still shows "w9".
      p.typemove = "w" + std::to_string(std::min(9, to - from));
    }
    if (int p = take(0.35)) b.points[size_t(p - 1)].type = 1;
    if (int p = take(0.65)) b.points[size_t(p - 1)].type = 2;
  }
  if (quiz)
    if (int p = take(0.55)) {
      Point& q = b.points[size_t(p - 1)];
      q.type = 6;
      // Group 1 is where writeQuiz() files its questions.
      q.quiztype = "r1";
      q.quizresult = "1|0";  // a right answer throws again, a wrong one does nothing
    }
  return b;
}

double px(double x) {
  return kWidth / 2.0 + x * 100;
}
// Board units grow upwards and pixel rows downwards, hence the minus: y = 4.12 lands on row 100.
double py(double y) {
  return kHeight / 2.0 - y * 100;
}

// The board at `s` times its size: the path, the jumps, every point numbered.
void drawBoard(Drawing& d, const Board& b, double s) {
  d.fill({238, 232, 214});
  // The radius is in full-size pixels and is multiplied by s where it is used. A zone of 1.2 would
  // give 54 and is held at 48.
  const double r = std::min(b.zone * 100 * 0.45, 48.0);
  // The path comes before the discs so that they cover the ends of its lines.
  for (size_t i = 1; i < b.points.size(); ++i)
    d.line(s * px(b.points[i - 1].x), s * py(b.points[i - 1].y), s * px(b.points[i].x),
           s * py(b.points[i].y), {150, 118, 84}, s * std::max(3.0, r * 0.25));
  for (const Point& p : b.points)
    if (p.type == 3) {
      const Point& t = b.points[size_t(p.to - 1)];
      d.curvedArrow(s * px(p.x), s * py(p.y) - s * r, s * px(t.x), s * py(t.y) - s * r, s * 120,
                    {52, 101, 164}, s * 5);
    }
  const std::map<int, Colour> fill = {{0, {255, 252, 244}}, {1, {120, 190, 110}},
                                      {2, {236, 150, 70}},  {3, {96, 150, 214}},
                                      {6, {160, 110, 196}}, {9, {240, 196, 64}}};
  for (size_t i = 0; i < b.points.size(); ++i) {
    const Point& p = b.points[i];
    const double x = s * px(p.x), y = s * py(p.y);
    d.disc(x, y, s * r, fill.count(p.type) ? fill.at(p.type) : fill.at(0));
    d.circle(x, y, s * r, {90, 70, 50}, s * 3);
    d.text(std::to_string(i + 1), x, y, s * r * 0.8, {40, 34, 30}, Align::centre, true);
    if (p.type == 6) {  // a question mark beside the number
      d.disc(x + s * r * 0.8, y - s * r * 0.8, s * r * 0.45, {255, 252, 244});
      d.text("?", x + s * r * 0.8, y - s * r * 0.8, s * r * 0.6, {120, 70, 160}, Align::centre,
             true);
    }
  }
}

// The picture the final point shows.
bool drawStar(const fs::path& file) {
  Drawing d(256, 256);
  d.fill({255, 244, 200});
  d.disc(128, 128, 96, {240, 196, 64});
  d.circle(128, 128, 96, {170, 120, 30}, 6);
  d.text("★", 128, 124, 120, {190, 60, 50}, Align::centre);
  return d.writePng(file);
}

struct Texts {
  std::string gamename, description, author, finish, missed;
  std::vector<std::pair<std::string, std::vector<std::string>>> questions;  // text, answers
  // A flat list that writeQuiz() reads at q * 2 + a, so each question must have exactly two
  // answers.
  std::vector<std::string> comments;  // per answer of each question, in order
};

Texts textsFor(const std::string& lang, const std::string& id, int n) {
  const char* user = std::getenv("USER");
  Texts t;
  if (lang == "ru") {
    t.gamename = "Новая игра " + id;
    t.description = "Поле из " + std::to_string(n) +
                    " клеток: начните отсюда. Поменяйте картинку поля, клетки и события, "
                    "потом проверьте игру командой velmora check.";
    t.author = user && *user ? user : "Автор";
    t.finish = "Финиш!";
    t.questions = {{"Какое число идёт после 2?", {"3", "4"}},
                   {"Какого цвета ясное небо?", {"Зелёного", "Голубого"}}};
    t.comments = {"Верно!", "Нет, после 2 идёт 3.", "Нет, небо голубое.", "Верно!"};
  } else {
    t.gamename = "New game " + id;
    t.description = "A board of " + std::to_string(n) +
                    " points to start from. Change the board picture, the points and their "
                    "events, then check the game with velmora check.";
    t.author = user && *user ? user : "An author";
    t.finish = "Finish!";
    t.questions = {{"Which number comes after 2?", {"3", "4"}},
                   {"What colour is the sky on a clear day?", {"Green", "Blue"}}};
    t.comments = {"Right!", "No, 3 comes after 2.", "No, the sky is blue.", "Right!"};
  }
  return t;
}

// Each entry is closed by ";", the last one too, so three points give a list like "0;0;9;".
std::string joined(const Board& b, const std::function<std::string(const Point&, int)>& f) {
  std::string s;
  for (size_t i = 0; i < b.points.size(); ++i) s += f(b.points[i], int(i) + 1) + ";";
  return s;
}

bool save(const pugi::xml_document& doc, const fs::path& file) {
  return doc.save_file(file.c_str(), "  ", pugi::format_default, pugi::encoding_utf8);
}

bool writeGame(const fs::path& file, const Board& b, const Texts& t, const std::string& id,
               const std::string& date, const std::string& quizname) {
  pugi::xml_document doc;
  pugi::xml_node game = doc.append_child("gamexml").append_child("game");
  auto field = [&](const char* name, const std::string& value) {
    game.append_child(name).text() = value.c_str();
  };
  field("id", id);
  field("gamename", t.gamename);
  field("author", t.author);
  field("authorlink", "");
  field("dateload", date);
  field("description", t.description);
  field("numpoints", std::to_string(b.points.size()));
  field("images", "star.png");
  field("sounds", "");
  field("mapsprite", "0|0|0;0|0|0;1.0|1.0|1.0;");
  field("liderboard", "");
  field("height", "0");
  field("struct", joined(b, [](const Point& p, int) { return std::to_string(p.type); }));
  field("eventsmove", joined(b, [](const Point& p, int) { return std::to_string(p.to); }));
  // Both strings have eleven fields, as an eventsmedia entry needs. The final point shows the
  // picture key "star" (star.png without its extension) in a window, kind 3, for 2 seconds with
  // the finish text as title. That text may contain neither "|" nor ";", which would split the
  // entry.
  field("eventsmedia", joined(b, [&](const Point& p, int) {
          return p.type == 9 ? "m|0|0|0|0|star||3|2|" + t.finish + "|0"
                             : std::string("0|0|0|0|0||||||");
        }));
  field("pointpos", joined(b, [](const Point& p, int) { return number(p.x) + "|" + number(p.y); }));
  const std::string z = number(b.zone);
  field("sizezone", joined(b, [&](const Point&, int) { return z + "|" + z; }));
  field("typemove", joined(b, [](const Point& p, int) { return p.typemove; }));
  field("quiztype", joined(b, [](const Point& p, int) { return p.quiztype; }));
  field("quizresult", joined(b, [](const Point& p, int) { return p.quizresult; }));
  field("carousel", joined(b, [](const Point&, int) { return std::string("0"); }));
  field("quizname", quizname);
  return save(doc, file);
}

bool writeQuiz(const fs::path& file, const Texts& t) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("quizxml");
  // Right answers by question, counted from 1 and shared by both languages, so textsFor() must
  // keep questions and answers in the same order in each. A further question needs an entry here.
  const int right[] = {1, 2};
  for (size_t q = 0; q < t.questions.size(); ++q) {
    pugi::xml_node e = root.append_child("quizquestvar");
    e.append_child("quiznumber").text() = int(q);
    e.append_child("quizgroup").text() = 1;
    e.append_child("quiztype").text() = "txt";
    e.append_child("quizquest").text() = t.questions[q].first.c_str();
    pugi::xml_node answers = e.append_child("quizanswers");
    pugi::xml_node wells = e.append_child("quizanswerwell");
    pugi::xml_node comments = e.append_child("quizanswertext");
    // Inserted after the answers because the later siblings already exist; appending would put it
    // last.
    e.insert_child_after("quizanswertrue", answers).text() = right[q];
    for (size_t a = 0; a < t.questions[q].second.size(); ++a) {
      answers.append_child("answer").text() = t.questions[q].second[a].c_str();
      // Result 1 of the point (throw again) for the right answer, 2 (nothing) otherwise.
      wells.append_child("well").text() = int(a) + 1 == right[q] ? 1 : 2;
      comments.append_child("meida").text() = t.comments[q * 2 + a].c_str();
    }
  }
  return save(doc, file);
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%d.%m.%Y", &tm);
  return buf;
}

}  // namespace

NewGameResult makeNewGame(const NewGameOptions& o) {
  NewGameResult r;
  // Comes before any path is built, because the identifier becomes a folder name.
  if (!state::validIdentifier(o.id)) {
    r.error = "a game's identifier is made of letters, digits, \"_\" and \"-\": " + o.id;
    return r;
  }
  if (o.points < kNewGameMinPoints || o.points > kNewGameMaxPoints) {
    r.error = "--points: " + std::to_string(kNewGameMinPoints) + " to " +
              std::to_string(kNewGameMaxPoints) + ", not " + std::to_string(o.points);
    return r;
  }
  r.folder = o.parent / o.id;
  std::error_code ec;
  if (fs::exists(r.folder, ec)) {
    r.error = r.folder.string() + " already exists; nothing was written";
    return r;
  }
  // Sharing the parent folder with the target lets the final rename move a finished game into
  // place in one step. Remains of an interrupted run under this name are cleared first.
  const fs::path staged = o.parent / ("." + o.id + ".new");
  fs::remove_all(staged, ec);
  fs::create_directories(staged / "images", ec);
  if (ec) {
    r.error = "cannot make " + staged.string() + ": " + ec.message();
    return r;
  }
  const Board b = layout(o.points, o.quiz);
  const std::string date = o.date.empty() ? today() : o.date;
  bool ok = true;
  {
    Drawing board(kWidth, kHeight);
    drawBoard(board, b, 1);
    ok &= board.writeJpeg(staged / "game_sprite.jpg");
    Drawing preview(512, 256);
    drawBoard(preview, b, 0.25);
    ok &= preview.writeJpeg(staged / "game_preview.jpg", 85);
  }
  ok &= drawStar(staged / "images" / "star.png");
  const std::string first = o.langs.empty() ? "en" : o.langs.front();
  // Both documents are written whatever languages were asked for. With "ru" alone, the English one
  // holds the Russian texts, and a note asks for their translation.
  for (const std::string lang : {"ru", "en"}) {
    const bool own = std::count(o.langs.begin(), o.langs.end(), lang) > 0;
    const Texts t = textsFor(own ? lang : first, o.id, o.points);
    const std::string quizname = o.quiz ? "quiz_xml_" + lang : "";
    ok &= writeGame(staged / ("game_xml_" + lang + ".xml"), b, t, o.id, date, quizname);
    if (o.quiz) ok &= writeQuiz(staged / (quizname + ".xml"), t);
    if (!own)
      r.notes.push_back("game_xml_" + lang + ".xml holds the texts in \"" + first +
                        "\": translate them");
  }
  // Skipped when any write failed, so the target folder does not appear half filled.
  if (ok) fs::rename(staged, r.folder, ec);
  if (!ok || ec) {
    fs::remove_all(staged, ec);
    r.error = "cannot write the game into " + o.parent.string();
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace authoring
