/*
 * Works out what an answer leads to and hands it to the turn controller. setAnswer takes the
 * answer's result number from the question, looks it up in the result list of the point under the
 * current token, and keeps the outcome in myType, myTypemove and numMoveTo while filling the
 * layer. endQuiz later passes those three fields on, so setAnswer has to run first. Whatever
 * cannot be resolved to a known result is logged and becomes result 0.
 */
#include "media/canvas_quiz_answer.h"

#include "board/fishka.h"
#include "board/game_logic.h"
#include "board/play_events.h"
#include "board/points_game.h"
#include "content/xml_text.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "media/canvas_quiz.h"
#include "state/balance.h"
#include "state/text.h"

namespace {

// The quiz results of the point the current token stands on.
std::string currentQuizResult() {
  // Goes from token to player position to point; a break anywhere in that chain gives an empty
  // string. Positions and points count from 1, so index 0 is refused in both lists.
  Fishka* f = Balance::currentPg ? Balance::currentPg->getComponent<Fishka>() : nullptr;
  if (!f || f->myNumber < 1 || f->myNumber >= static_cast<int>(Balance::currentPos.size()))
    return {};
  const int pos = Balance::currentPos[static_cast<size_t>(f->myNumber)];
  if (pos < 1 || pos >= static_cast<int>(Balance::generalList.size())) return {};
  eng::GameObject* o = Balance::generalList[static_cast<size_t>(pos)];
  PointsGame* point = o ? o->getComponent<PointsGame>() : nullptr;
  return point ? point->quizresult : std::string();
}

bool onBoard(int n) {
  return n >= 1 && n < static_cast<int>(Balance::generalList.size()) &&
         Balance::generalList[static_cast<size_t>(n)] != nullptr;
}

}  // namespace

void CanvasQuizAnswer::start() {
  fillArrays();
}

void CanvasQuizAnswer::fillArrays() {
  // Entries 4 to 7 belong to the move letters s, w, a and d, which setAnswer maps to these
  // indexes. Entries 1 to 3 have no label, hence the null texts.
  arrSymbol = {symbol_5, symbol_1, symbol_2, symbol_3, symbol_4, symbol_5, symbol_6, symbol_7};
  arrText = {text_5, nullptr, nullptr, nullptr, text_4, text_5, text_6, text_7};
}

void CanvasQuizAnswer::hideSymbols() {
  for (eng::GameObject* s : arrSymbol)
    if (s) s->setActive(false);
}

void CanvasQuizAnswer::showSymbol(int entry, const std::string& label) {
  hideSymbols();
  // An entry outside the array leaves every symbol hidden.
  if (entry < 0 || entry >= static_cast<int>(arrSymbol.size())) return;
  if (eng::GameObject* s = arrSymbol[static_cast<size_t>(entry)]) s->setActive(true);
  if (eng::ui::Text* t = arrText[static_cast<size_t>(entry)]) t->setText(label);
}

int CanvasQuizAnswer::shownSymbol() const {
  // Entry 0 and entry 5 share their picture: "!" tells them apart.
  for (size_t i = 1; i < arrSymbol.size(); ++i)
    if (arrSymbol[i] && arrSymbol[i]->activeSelf()) {
      if (i == 5 && text_5 && text_5->text == "!") return 0;
      return static_cast<int>(i);
    }
  return -1;
}

void CanvasQuizAnswer::setAnswer(int numQuiz, int numAnsw) {
  // An empty entry 1 shows that start has not filled the arrays yet.
  if (!arrSymbol[1]) fillArrays();
  const BlockQuizItem* item = numQuiz >= 0 && numQuiz < static_cast<int>(Balance::quizList.size())
                                  ? &Balance::quizList[static_cast<size_t>(numQuiz)]
                                  : nullptr;
  const bool answered = item && numAnsw >= 0;
  // Each per-answer list is checked against its own length, so a question with fewer comments than
  // answers yields nullptr, not a read past the end.
  auto at = [numAnsw](const auto& list) {
    return numAnsw >= 0 && numAnsw < static_cast<int>(list.size())
               ? &list[static_cast<size_t>(numAnsw)]
               : nullptr;
  };

  // The answer's result, 1-based in the point's list.
  const int* well = answered ? at(item->quizanswerwell) : nullptr;
  const std::vector<std::string> results = content::split(currentQuizResult(), '|');
  std::string result;
  if (!well || *well < 1 || *well > static_cast<int>(results.size()))
    eng::log("quiz: answer " + std::to_string(numAnsw) + " of question " + std::to_string(numQuiz) +
             " has no result on this point; result 0");
  else
    result = results[static_cast<size_t>(*well - 1)];

  // Only the first character picks the case; the rest matters for a jump alone.
  const char kind = result.empty() ? '0' : result[0];
  switch (kind) {
    case '1':
      myType = 1;
      showSymbol(1, "");
      break;
    case '2':
      myType = 2;
      showSymbol(2, "");
      break;
    case '3': {
      const std::vector<std::string> parts = content::split(result, '^');
      const std::optional<int> to = parts.size() > 1 ? content::parseInt(parts[1]) : std::nullopt;
      if (!to || !onBoard(*to)) {
        eng::log("quiz: jump \"" + result + "\" names no point of the board; result 0");
        myType = 0;
        showSymbol(0, "!");
        break;
      }
      myType = 3;
      numMoveTo = *to;
      myTypemove.clear();
      hideSymbols();
      // The symbol must be one letter and one character for its label. Without it the jump still
      // stands, with no symbol shown and myTypemove empty.
      if (parts.size() > 2 && parts[2].size() == 2) {
        myTypemove = parts[2];
        const char letter = myTypemove[0];
        const int entry = letter == 's'   ? 4
                          : letter == 'w' ? 5
                          : letter == 'a' ? 6
                          : letter == 'd' ? 7
                                          : -1;
        if (entry > 0) showSymbol(entry, myTypemove.substr(1));
      } else {
        eng::log("quiz: jump \"" + result + "\" has no two-character move symbol");
      }
      break;
    }
    case '4':
      myType = 4;
      // The start is point 1, the lowest number onBoard accepts.
      numMoveTo = 1;
      showSymbol(3, "");
      break;
    default:
      if (kind != '0') eng::log("quiz: result \"" + result + "\" is of no known kind; result 0");
      myType = 0;
      showSymbol(0, "!");
      break;
  }

  // quizanswertrue counts from 1 and numAnsw from 0, so answer 2 is right when the question says
  // 3. This does not depend on the result: a wrong answer can still lead to an extra throw.
  const bool right = answered && item->quizanswertrue == numAnsw + 1;
  {
    play::Event told;
    told.what = play::What::Answer;
    told.seat = Balance::currentPlayer;
    told.right = right;
    const int r = item ? item->quizanswertrue - 1 : -1;
    if (item && item->quiztype == "txt" && r >= 0 && r < static_cast<int>(item->quizanswers.size()))
      told.rightAnswer = std::to_string(r + 1) + ") " + item->quizanswers[static_cast<size_t>(r)];
    else if (r >= 0)
      told.value = r + 1;  // a picture answer: its number
    // Told while the panel is being filled, so for a computer seat it goes out before the answer
    // is marked on screen.
    play::tell(told);
  }
  if (textDefault) {
    textDefault->setText(state::textOrEmpty(right ? "077_onTrueAnsw" : "065_onFalseAnsw"));
    textDefault->color = right ? Balance::trueAnswer : Balance::foulAnswer;
  }

  const std::string* comment = answered ? at(item->quizanswertext) : nullptr;
  if (textAnswer) {
    eng::ui::Text* label = textAnswer->getComponentInChildren<eng::ui::Text>(true);
    if (comment && !comment->empty()) {
      if (label) {
        // The designed size is saved before fitText first changes it, so a long comment does not
        // shrink the ones after it.
        if (commentFont_ == 0) commentFont_ = label->fontSize;
        CanvasQuiz::fitText(*label, *comment, commentFont_);
      }
      textAnswer->setActive(true);
    } else {
      if (label) label->setText("");
      textAnswer->setActive(false);
    }
  }
}

void CanvasQuizAnswer::endQuiz() {
  // The layers close before GameLogic takes the result; the other way round, a quiz it started at
  // once would be hidden again.
  if (eng::GameObject* panel = eng::find("CanvasQuizTxt"))
    if (auto* quiz = panel->getComponent<CanvasQuiz>()) quiz->setQuizEnd();
  if (eng::GameObject* logic = eng::find("GameLogic"))
    if (auto* gl = logic->getComponent<GameLogic>()) gl->setEndQuiz(myType, myTypemove, numMoveTo);
}
