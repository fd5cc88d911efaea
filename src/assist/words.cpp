/*
 * Builds the narration's sentences in Russian or English from a seat or a play event, reading the
 * language and the seats' computer flags from Balance at each call. A seat is first sorted by
 * `voiceOf` into "you", a named person or a computer, and that choice picks the grammar of the
 * line. `happened` holds the wording shared by the drawn and the spoken line; `spokenLine` adds
 * the events that are only spoken or have a display of their own. An empty string means there is
 * nothing to show or say. No state is kept here.
 */
#include "assist/words.h"

#include <cstdlib>

#include "state/balance.h"

namespace assist {

namespace {

bool russian() {
  return Balance::prefix == "ru";
}

bool validSeat(int seat) {
  return seat >= 1 && seat <= 4;
}

// onAI is indexed by the seat number, and 1 there marks a computer; another value counts as a
// person. A seat beyond the table is not a person. Whether the seat is within numPlayers is not
// looked at here, only in `persons`.
bool person(int seat) {
  return validSeat(seat) && static_cast<size_t>(seat) < Balance::onAI.size() &&
         Balance::onAI[static_cast<size_t>(seat)] != 1;
}

int persons() {
  int n = 0;
  // Bounded by 4 as well as by numPlayers, as there are names and marks for four seats only.
  for (int s = 1; s <= Balance::numPlayers && s <= 4; ++s) n += person(s) ? 1 : 0;
  return n;
}

// The seat's side in the cases the Russian lines need.
struct SideRu {
  const char* nominative;  // красные
  const char* genitive;    // красных
  const char* dative;      // красным
};
// Indexed by seat number. Row 0 is the neutral word used for a seat outside 1..4, so a lookup
// through sideRu stays within the table. kSidesEn keeps the same order.
constexpr SideRu kSidesRu[5] = {{"игрок", "игрока", "игроку"},
                                {"красные", "красных", "красным"},
                                {"синие", "синих", "синим"},
                                {"зелёные", "зелёных", "зелёным"},
                                {"фиолетовые", "фиолетовых", "фиолетовым"}};
constexpr const char* kSidesEn[5] = {"Player", "Red", "Blue", "Green", "Purple"};

const SideRu& sideRu(int seat) {
  return kSidesRu[validSeat(seat) ? seat : 0];
}

// First letter up (Cyrillic in UTF-8 included) for a side at the start of a line.
std::string capital(std::string s) {
  // Works on bytes, since the letters handled here take two bytes in UTF-8 and std::toupper would
  // not see them as one. The length never changes, and a first character outside a..z and the
  // Russian small letters is returned as it is.
  if (s.empty()) return s;
  const auto c0 = static_cast<unsigned char>(s[0]);
  if (c0 >= 'a' && c0 <= 'z') {
    s[0] = static_cast<char>(c0 - 32);
  } else if (c0 == 0xD0 && s.size() > 1) {
    auto c1 = static_cast<unsigned char>(s[1]);
    // Capitals of this half lie 0x20 lower under the same lead byte: "к" D0 BA becomes "К" D0 9A.
    if (c1 >= 0xB0 && c1 <= 0xBF) s[1] = static_cast<char>(c1 - 0x20);  // а..п
  } else if (c0 == 0xD1 && s.size() > 1) {
    auto c1 = static_cast<unsigned char>(s[1]);
    if (c1 >= 0x80 && c1 <= 0x8F) {  // р..я
      // For this half the lead byte changes too, and the second byte goes up: "с" D1 81 becomes
      // "С" D0 A1.
      s[0] = static_cast<char>(0xD0);
      s[1] = static_cast<char>(c1 + 0x20);
    } else if (c1 == 0x91) {  // ё
      // "ё" lies outside the alphabet's run, D1 91 against D0 81 for "Ё", so neither shift above
      // fits it.
      s[0] = static_cast<char>(0xD0);
      s[1] = static_cast<char>(0x81);
    }
  }
  return s;
}

std::string num(int n) {
  return std::to_string(n);
}

std::string pointsEn(int n) {
  return num(n) + (n == 1 ? " point" : " points");
}

// The forms are accusative, to follow "на" in the jump lines: "на 1 клетку", "на 3 клетки", "на 5
// клеток".
std::string pointsRu(int n) {
  return num(n) + " " + pluralRu(n, "клетку", "клетки", "клеток");
}

// "Red" / "Red (computer)" as the subject of a line; the Russian subject is the side.
std::string subjectEn(int seat) {
  return voiceOf(seat) == Voice::Computer ? seatName(seat) + " (computer)" : seatName(seat);
}
// The side's name is plural in Russian, so verbs joined to this subject must be plural as well
// ("Красные пропускают").
std::string subjectRu(int seat) {
  std::string s = capital(sideRu(seat).nominative);
  return voiceOf(seat) == Voice::Computer ? s + " (компьютер)" : s;
}

// One line per event kind, for "you" and for a named seat, in both languages.
std::string happened(const play::Event& e) {
  const bool you = voiceOf(e.seat) == Voice::You;
  const bool ru = russian();
  // Distance without a sign; the direction is told by the wording. From 12 to 17 gives "You jump
  // forward 5 points, to point 17", and from 17 to 12 "You go back 5 points, to point 12".
  const int by = std::abs(e.to - e.from);
  switch (e.what) {
    case play::What::Skipped:
      if (ru) return you ? "Вы пропускаете этот ход" : subjectRu(e.seat) + " пропускают этот ход";
      return you ? "You miss this turn" : subjectEn(e.seat) + " misses this turn";
    case play::What::ExtraThrow:
      // The side stands after a colon here, so it is taken in small letters straight from the
      // table and not through subjectRu.
      if (ru)
        return you ? "Дополнительный бросок: вы бросаете ещё раз"
                   : "Дополнительный бросок: " + std::string(sideRu(e.seat).nominative) +
                         " бросают ещё раз";
      return you ? "Extra throw: you throw again"
                 : "Extra throw: " + subjectEn(e.seat) + " throws again";
    case play::What::MissTurn:
      if (ru)
        return you ? "Вы пропустите следующий ход" : subjectRu(e.seat) + " пропустят следующий ход";
      return you ? "You will miss your next turn" : subjectEn(e.seat) + " will miss the next turn";
    case play::What::Jump:
      if (e.to >= e.from) {
        if (ru)
          return (you ? std::string("Вы продвигаетесь") : subjectRu(e.seat) + " продвигаются") +
                 " вперёд на " + pointsRu(by) + ", до клетки " + num(e.to);
        return (you ? std::string("You jump") : subjectEn(e.seat) + " jumps") + " forward " +
               pointsEn(by) + ", to point " + num(e.to);
      }
      if (ru)
        return (you ? std::string("Вы отступаете") : subjectRu(e.seat) + " отступают") +
               " назад на " + pointsRu(by) + ", до клетки " + num(e.to);
      return (you ? std::string("You go") : subjectEn(e.seat) + " goes") + " back " + pointsEn(by) +
             ", to point " + num(e.to);
    case play::What::BackToStart:
      if (ru)
        return you ? "Вы возвращаетесь на старт" : subjectRu(e.seat) + " возвращаются на старт";
      return you ? "You go back to the start" : subjectEn(e.seat) + " goes back to the start";
    case play::What::Carousel:
      if (ru)
        return (you ? std::string("Вы садитесь") : subjectRu(e.seat) + " садятся") +
               " на карусель, до клетки " + num(e.to);
      return (you ? std::string("You ride") : subjectEn(e.seat) + " rides") +
             " the carousel to point " + num(e.to);
    case play::What::Answer: {
      std::string line;
      if (ru)
        line = you ? (e.right ? "Верно!" : "Неверно")
                   : subjectRu(e.seat) + (e.right ? " ответили верно" : " ответили неверно");
      else
        line = you ? (e.right ? "Right!" : "Wrong")
                   : subjectEn(e.seat) + (e.right ? " answers right" : " answers wrong");
      // The right answer is added only to a wrong one. Its text comes first; without text, a value
      // above 0 is taken as the number of the right picture, as in "Wrong. The right answer:
      // picture 3". With neither, the line ends at the verdict.
      if (!e.right && !e.rightAnswer.empty())
        line += (ru ? ". Правильный ответ: " : ". The right answer: ") + e.rightAnswer;
      else if (!e.right && e.value > 0)
        line +=
            (ru ? ". Правильный ответ: картинка " : ". The right answer: picture ") + num(e.value);
      return line;
    }
    // Addressed to whoever tapped, so the seat plays no part in the wording.
    case play::What::WrongPoint:
      if (ru) return "Не эта клетка: ваша цель — клетка " + num(e.to);
      return "Not this point: your target is point " + num(e.to);
    case play::What::NoAnswer:
      return ru ? "Сначала выберите ответ" : "Choose an answer first";
    // Turn, Throw, Move, Question and Win end here with an empty line. Narrator::hear draws
    // nothing for an empty line, so a new event kind stays silent until it gets a case.
    default:
      return {};
  }
}

}  // namespace

// The teens are tested before the last digit, because 11 to 14 take the third form although they
// end in 1 to 4: 12 and 112 give `many`, while 22 gives `few` and 101 gives `one`. Negative
// numbers go by their absolute value.
const char* pluralRu(int n, const char* one, const char* few, const char* many) {
  const int tens = std::abs(n) % 100, last = std::abs(n) % 10;
  if (tens >= 11 && tens <= 14) return many;
  if (last == 1) return one;
  if (last >= 2 && last <= 4) return few;
  return many;
}

// A seat outside 1..4 is not a person and so comes out as Computer. "You" needs exactly one person
// at the table; with two or more, each is called by the side's name, since "you" would not tell
// them apart.
Voice voiceOf(int seat) {
  if (!person(seat)) return Voice::Computer;
  return persons() == 1 ? Voice::You : Voice::Named;
}

bool hotSeat() {
  return persons() > 1;
}

std::string seatName(int seat) {
  if (russian()) return sideRu(seat).nominative;
  return kSidesEn[validSeat(seat) ? seat : 0];
}

std::string seatMark(int seat) {
  return validSeat(seat) ? num(seat) : std::string();
}

// The Russian line needs the genitive ("Ход красных"), which is why it reads the table directly
// while the English one adds "'s" to seatName.
std::string turnLine(int seat, bool extraThrow) {
  const Voice v = voiceOf(seat);
  if (russian()) {
    if (v == Voice::You) return extraThrow ? "Ваш ход: ещё бросок" : "Ваш ход";
    std::string line = std::string("Ход ") + sideRu(seat).genitive;
    if (v == Voice::Computer) line += " (компьютер)";
    return extraThrow ? line + ": ещё бросок" : line;
  }
  if (v == Voice::You) return extraThrow ? "Your turn: throw again" : "Your turn";
  std::string line = seatName(seat) + "'s turn";
  if (v == Voice::Computer) line += " (computer)";
  return extraThrow ? line + ": throw again" : line;
}

// Empty for a computer's turn too, as nobody takes the mouse then. Callers use the empty string as
// the sign to hide or leave out the request.
std::string handLine(int seat) {
  if (!hotSeat() || !person(seat)) return {};
  if (russian()) return std::string("Передайте мышь ") + sideRu(seat).dative;
  return "Pass the mouse to " + seatName(seat);
}

std::string eventLine(const play::Event& e) {
  return happened(e);
}

std::string spokenLine(const play::Event& e) {
  const bool you = voiceOf(e.seat) == Voice::You;
  const bool ru = russian();
  switch (e.what) {
    case play::What::Turn: {
      std::string line = turnLine(e.seat, e.value == 1);
      const std::string hand = handLine(e.seat);
      // In hot-seat play the two are joined into one line: "Blue's turn. Pass the mouse to Blue".
      return hand.empty() ? line : line + ". " + hand;
    }
    case play::What::Throw:
      if (ru)
        return (you ? std::string("У вас") : std::string("У ") + sideRu(e.seat).genitive) +
               " выпало " + num(e.value);
      return (you ? std::string("You") : seatName(e.seat)) + " threw " + num(e.value);
    case play::What::Move:
      if (ru)
        return (you ? std::string("Вы переходите") : subjectRu(e.seat) + " переходят") +
               " на клетку " + num(e.to);
      return (you ? std::string("You move") : seatName(e.seat) + " moves") + " to point " +
             num(e.to);
    case play::What::Question: {
      std::string line = (ru ? "Вопрос: " : "Question: ") + e.text;
      if (!e.answers.empty()) {
        line += ru ? " Ответы: " : " Answers: ";
        // Answers are numbered from 1, giving "Answers: 1) cat; 2) dog". If there are no texts,
        // `value` is the count of picture answers, unlike in an Answer event, where it is the
        // number of the right one.
        for (size_t i = 0; i < e.answers.size(); ++i)
          line += (i ? "; " : "") + std::to_string(i + 1) + ") " + e.answers[i];
      } else if (e.value > 0) {
        line += (ru ? " Ответы — картинки с 1 по " : " Answers: pictures 1 to ") + num(e.value);
      }
      return line;
    }
    case play::What::Win:
      return winLine(e.seat);
    default:
      return happened(e);
  }
}

std::string winLine(int seat) {
  const Voice v = voiceOf(seat);
  if (russian()) {
    if (v == Voice::You) return "Вы победили!";
    std::string line = std::string("Победили ") + sideRu(seat).nominative;
    return v == Voice::Computer ? line + " (компьютер)" : line;
  }
  if (v == Voice::You) return "You won!";
  return (v == Voice::Computer ? seatName(seat) + " (computer)" : seatName(seat)) + " won";
}

}  // namespace assist
