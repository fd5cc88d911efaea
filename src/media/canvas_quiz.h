// The question panel of the game scene (object "CanvasQuizTxt"): picks the question a quiz
// point asks, shows it with text answers (or hands it to the picture layer), takes a person's
// choice and confirmation, answers for a computer seat, and opens the result layer.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace eng::ui {
class Button;
class Canvas;
class Text;
}  // namespace eng::ui

class CanvasQuizPic;
class CanvasQuizAnswer;

class CanvasQuiz : public eng::Component {
 public:
  eng::ui::Canvas* canvasQuizTxt = nullptr;     // the text-question layer
  eng::GameObject* canvasQuizPic = nullptr;     // the picture-question layer
  eng::GameObject* canvasQuizAnswer = nullptr;  // the result layer
  eng::ui::Text* question = nullptr;
  eng::ui::Button* butAnswer = nullptr;         // confirm on the text layer
  eng::ui::Button* butAnswerPic = nullptr;      // confirm on the picture layer
  eng::ui::Button* butAnswerClose = nullptr;    // close on the result layer
  eng::GameObject* workAIdisplay = nullptr;     // "computer at work" on the text layer
  eng::GameObject* workAIdisplayPic = nullptr;  // the same on the picture layer
  eng::GameObject* scrollContent = nullptr;     // list that holds the answer buttons
  eng::Template answerPref;                     // builds one answer button
  std::array<eng::ui::Canvas*, 3> arrCanvas{};  // text, picture, result layer
  int numQuiz = 0;
  int numAnsw = -1;
  std::vector<eng::GameObject*> arrAnsw;
  int numAnswAI = 0;

  void start() override;

  // Asks a question for the point's quiz entry (the result list is read by the result panel).
  void startQuiz(const std::string& quiztype, const std::string& quizresult);
  void setnumQuiz(int _numQuiz);
  void selectAnswer(int answer);
  void setQuizAnswer();
  void setAnsfPicNum(int answer);
  void setAIendQuizTxt();
  void setAIendQuizPic();
  void setEndAIpause();
  void setQuizEnd();
  void setCanvas(int c0, int c1 = 0, int c2 = 0, int c3 = 0, int c4 = 0, int c5 = 0, int c6 = 0,
                 int c7 = 0, int c8 = 0, int c9 = 0);
  void clearAnswTxt();

  // Network play: the question and the answer of a seat played on another device. Each
  // returns false (and changes nothing) when the panel is not waiting for it.
  bool startQuizBT(int q);
  bool setAnswerBT(int answer);
  bool awaitingQuestionBT() const { return awaitingQuestion_; }
  bool awaitingAnswerBT() const { return awaitingAnswer_; }
  // The seat's device has left: this device's computer picks and answers instead.
  void takeOverBT();

  // The question number a quiz entry asks ("r", "n" or "p" and a number), advancing the turn
  // counter of a "p" entry; -1 when the entry names no question (an empty group, a number
  // that is not a question of the list, no number at all).
  static int chooseQuestion(const std::string& quiztype);
  // The answer a computer seat gives to a question, drawn as its difficulty says.
  static int chooseAnswerAI(int numQuiz);
  // Sets a label's text, making its type smaller (down to a floor) when the text would not fit
  // the label's rect at `largest` (long questions and comments).
  static void fitText(eng::ui::Text& label, const std::string& text, int largest);

 private:
  void fillCanvases();
  CanvasQuizPic* picLayer() const;
  CanvasQuizAnswer* resultPanel() const;
  void setButtonsInteractable(bool on);
  void showIndicators(bool on);
  // Ends a quiz that cannot be asked: result "0", the turn goes on.
  void skipQuiz(const std::string& why);
  // A list shorter than its view stands in the middle of it.
  void centreList();
  int questionFont_ = 0;  // the question label's size as designed
  void askQuestion(int q, const std::string& quiztype);
  // Marks and applies an answer given without the panel's buttons (a computer, another device).
  void answerFor(int answer);
  bool awaitingQuestion_ = false;
  bool awaitingAnswer_ = false;
  std::string pendingQuiztype_;
};
