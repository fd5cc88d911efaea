/*
 * Plays one seat by injecting presses and releases, looking at the scene afresh whenever no
 * gesture is under way. step is called once a frame: it first finishes a running gesture, then
 * handles an open quiz, then throws the die, then taps the target point. A press is only half of a
 * gesture; busy_, phase_ and pendingRelease_ carry the other half over to later calls. The bot
 * must therefore go on being stepped after a press, or the pointer stays down.
 */
#include "app/person_bot.h"

#include "board/fishka.h"
#include "board/game_logic.h"
#include "board/move_rules.h"
#include "board/my_kubic.h"
#include "engine/core/engine.h"
#include "engine/headless/headless.h"
#include "engine/render/components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "media/canvas_quiz.h"
#include "media/canvas_quiz_pic.h"
#include "state/balance.h"

namespace velmora {

namespace {

// Looks the object up by name on each call instead of keeping a pointer, so a scene change leaves
// nothing stale; a missing object gives null.
template <class T>
T* componentOn(const char* name) {
  eng::GameObject* o = eng::find(name);
  return o ? o->getComponent<T>() : nullptr;
}

bool canvasShown(eng::GameObject* o) {
  auto* c = o ? o->getComponent<eng::ui::Canvas>() : nullptr;
  return c && c->shown();
}

// Without a main camera the result is the origin of the screen.
eng::Vec2 screenOf(eng::GameObject& worldObject) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return {};
  const eng::Vec3 s = cam->worldToScreenPoint(worldObject.transform().position());
  return {s.x, s.y};
}

}  // namespace

bool PersonBot::tapObject(eng::GameObject& uiObject) {
  const eng::Rect r = eng::ui::rectOf(uiObject).screenRect();
  eng::Headless in;
  // Press now, release on the frame after.
  in.press({r.x + r.w / 2, r.y + r.h / 2});
  phase_ = 1;
  // One call of delay: the next step brings busy_ to 0 and releases at the same spot, which makes
  // this a tap and not a swipe.
  busy_ = 1;
  pendingRelease_ = {r.x + r.w / 2, r.y + r.h / 2};
  return true;
}

void PersonBot::step(int seat) {
  eng::Headless in;
  // Counts down a held press or the pause after it. For a tap pressed in call 1, call 2 releases
  // it and sets 20, calls 3 to 22 only count down, and call 23 looks at the game again. phase_ is
  // 1 only while a press awaits its release, so the end of the pause releases nothing.
  if (busy_ > 0) {
    --busy_;
    if (busy_ == 0 && phase_ == 1) {
      in.release(pendingRelease_);
      phase_ = 0;
      busy_ = 20;  // let the tap take effect before looking again
    }
    return;
  }
  if (Balance::currentPlayer != seat || Balance::onPause || !Balance::onStartGameBT) return;
  auto* logic = componentOn<GameLogic>("GameLogic");
  if (!logic || !logic->myKubic) return;

  // The quiz of this seat: an answer, then confirm, then close the result.
  if (auto* quiz = componentOn<CanvasQuiz>("CanvasQuizTxt")) {
    // The result panel is tested before the question, so that it is closed first even if the
    // question beneath it still counts as shown.
    if (quiz->canvasQuizAnswer && canvasShown(quiz->canvasQuizAnswer)) {
      if (quiz->butAnswerClose) tapObject(quiz->butAnswerClose->gameObject());
      return;
    }
    const bool text = quiz->canvasQuizTxt && quiz->canvasQuizTxt->shown();
    const bool picture = canvasShown(quiz->canvasQuizPic);
    if (text || picture) {
      auto* pic =
          quiz->canvasQuizPic ? quiz->canvasQuizPic->getComponent<CanvasQuizPic>() : nullptr;
      // A text question keeps its answers in the quiz itself. A picture question uses the list of
      // its own component and falls back to the quiz's list when that component is missing.
      const auto& answers = text ? quiz->arrAnsw : (pic ? pic->arrAnsw : quiz->arrAnsw);
      // A negative numAnsw means that nothing is chosen yet. The bot takes the first answer, right
      // or wrong, and confirms it in a later call once numAnsw has changed.
      if (quiz->numAnsw < 0 && !answers.empty() && answers.front())
        tapObject(*answers.front());
      else if (quiz->numAnsw >= 0 && (text ? quiz->butAnswer : quiz->butAnswerPic))
        tapObject((text ? quiz->butAnswer : quiz->butAnswerPic)->gameObject());
      // Returns even when there was nothing to tap: an open quiz holds back the throw and the move
      // below.
      return;
    }
  }

  if (Balance::numStep == 1 && logic->myKubic->readyForThrow()) {
    // A swipe from the die towards the board, up and to the left.
    eng::GameObject* zone = eng::find("zoneKubic");
    if (!zone) return;
    const eng::Vec2 from = screenOf(*zone);
    in.press(from);
    phase_ = 1;
    // The press is held for six calls, and the release 300 pixels to the left and 200 up completes
    // the swipe.
    busy_ = 6;
    pendingRelease_ = {from.x - 300, from.y + 200};
    return;
  }
  if (Balance::numStep == 2 && !Balance::onZoom && !Balance::optAutoHod && Balance::currentPg) {
    auto* f = Balance::currentPg->getComponent<Fishka>();
    if (!f) return;
    int target = board::moveTarget(f->myNumber);
    // A target past the end is cut back to the end point. With numpointsEnd at 50, a target of 53
    // becomes a tap on 50, but stays 53 for a token whose onCarousel entry is 1.
    if (Balance::onCarousel[static_cast<size_t>(f->myNumber)] != 1 &&
        target > Balance::numpointsEnd)
      target = Balance::numpointsEnd;
    // Targets below 1 and beyond the list are skipped; the uncut carousel target above makes the
    // upper bound necessary.
    if (target < 1 || target >= static_cast<int>(Balance::generalList.size())) return;
    eng::GameObject* point = Balance::generalList[static_cast<size_t>(target)];
    if (!point) return;
    const eng::Vec2 at = screenOf(*point);
    in.press(at);
    phase_ = 1;
    busy_ = 1;
    pendingRelease_ = at;
  }
}

}  // namespace velmora
