/*
 * Turns presses on the board into throws and point choices for the player whose turn it is. update
 * finds the colliders under the pointer and acts on press and release; between the two, timeOn and
 * clickTrue remember what the press met until a delayed call clears them. A release away from the
 * die zone within a second of a press on it hands the elapsed time to GameLogic, and a short tap
 * on a point hands over its number.
 */
#include "board/control.h"

#include <algorithm>

#include "board/fishka.h"
#include "board/game_logic.h"
#include "board/move_rules.h"
#include "board/my_kubic.h"
#include "board/play_events.h"
#include "board/points_game.h"
#include "engine/core/engine.h"
#include "engine/render/components.h"
#include "engine/ui/event_system.h"
#include "frontend/zoom_game.h"
#include "state/balance.h"

void Control::start() {
  if (!gameLogic) gameLogic = gameObject().getComponent<GameLogic>();
  if (gameLogic && gameLogic->myKubic) {
    if (!pointStart) pointStart = gameLogic->myKubic->pointStart;
    if (!pointTouch) pointTouch = gameLogic->myKubic->pointTouch;
  }
  // The board takes no presses for the first half second, until resetBlock runs.
  onBlock = true;
  invoke("resetBlock", 0.5f, [this] { resetBlock(); });
}

void Control::resetBlock() {
  onBlock = false;
}

void Control::timeRes() {
  timeOn = false;
  setZoomBlock(false);
}

void Control::resetClickTrue() {
  clickTrue = false;
}

void Control::setZoomBlock(bool block) {
  if (eng::GameObject* general = eng::find("GameGeneral"))
    if (auto* zoom = general->getComponent<ZoomGame>()) zoom->block = block;
}

bool Control::pressTakenByUI() const {
  // Presses that began on an interface element never reach the board.
  return eng::ui::pressTakenByUI();
}

void Control::update() {
  // Without input and without a press being timed, nothing here changes what happens: the
  // board input waits for the next input.
  if (!timeOn && !eng::engine().inputActive()) {
    buttonDown = buttonUp = false;
    sleepUntil(eng::Wake::Input);
    return;
  }
  if (onBlock || Balance::onPause) return;
  if (Balance::onBluetooth &&
      (Balance::onPlayersBT[static_cast<size_t>(Balance::currentPlayer)] == 0 ||
       !Balance::onStartGameBT))
    return;

  const eng::Input& in = eng::input();
  buttonDown = in.getButtonDown();
  buttonUp = in.getButtonUp();
  contactVec = {in.pointer.x, in.pointer.y, 0};

  if ((buttonDown || buttonUp) && !pressTakenByUI()) {
    const bool computer = Balance::onAI[static_cast<size_t>(Balance::currentPlayer)] == 1;
    if (computer) return;
    eng::Camera* cam = eng::Camera::main();
    std::vector<eng::RaycastHit> hits;
    if (cam) {
      eng::Vec3 origin, dir;
      cam->screenPointToRay({contactVec.x, contactVec.y}, origin, dir);
      hits = eng::physics().raycastAll(origin, {0, 0, 1}, 100);
    }
    const bool choosing = !Balance::optAutoHod && !Balance::onZoom && in.touchCount() <= 1;

    if (buttonDown) {
      for (const auto& hit : hits) {
        const std::string& tag = hit.object->tag();
        if (tag == "zonekubic") {
          timeOn = true;
          time_1 = 0;
          // An earlier timer still running would end this press too soon, so it is cancelled
          // first. After a second timeRes clears timeOn, a release no longer throws, and zooming
          // is free again.
          cancelInvoke("timeRes");
          invoke("timeRes", 1.f, [this] { timeRes(); });
          setZoomBlock(true);
        } else if (tag == "points" && choosing) {
          // A release picks a point only within half a second of a press on one, so a slow drag
          // across the board picks nothing.
          clickTrue = true;
          cancelInvoke("resetClickTrue");
          invoke("resetClickTrue", 0.5f, [this] { resetClickTrue(); });
        }
      }
    }

    if (buttonUp) {
      // A release over the die zone is no throw, even where other colliders lie behind it.
      bool overZone = false;
      for (const auto& hit : hits) overZone = overZone || hit.object->tag() == "zonekubic";
      for (const auto& hit : hits) {
        const std::string& tag = hit.object->tag();
        if (tag == "zonekubic") continue;
        // pointTouch is moved before setToch, so it already stands at the place of release when
        // GameLogic gets the time.
        if (!overZone && pointTouch && cam) {
          const eng::Vec3 w = cam->screenToWorldPoint(contactVec);
          const float z = pointStart ? pointStart->transform().position().z : 0;
          pointTouch->transform().setPosition({w.x, w.y, z});
          if (timeOn && gameLogic) gameLogic->setToch(time_1);
        }
        if (tag == "points" && choosing && clickTrue && gameLogic) {
          auto* point = hit.object->getComponent<PointsGame>();
          if (!point) continue;
          // Test mode makes the throw fit the tapped point, and must do so before setPoints. For a
          // token on 20, a tap on 24 gives 4, and a tap on 17 gives -3 + 6 = 3.
          if (Balance::testMode) {
            int t = Balance::currentPlayer;
            if (Balance::currentPg)
              if (auto* f = Balance::currentPg->getComponent<Fishka>()) t = f->myNumber;
            int d = point->myNumber - Balance::currentPos[static_cast<size_t>(t)];
            if (d < 0) d += 6;
            Balance::numKubicPoints = d;
          }
          gameLogic->setPoints(point->myNumber);
          // Still choosing: the tap was not on the target, which is shown again.
          if (Balance::numStep == 2 && !Balance::optAutoHod) {
            const int t = Balance::currentPg && Balance::currentPg->getComponent<Fishka>()
                              ? Balance::currentPg->getComponent<Fishka>()->myNumber
                              : Balance::currentPlayer;
            int target = board::moveTarget(t);
            // Off a carousel, a target beyond the end is told as the end: 43 on a board ending at
            // 40 becomes 40. On a carousel it stays as computed.
            if (Balance::onCarousel[static_cast<size_t>(t)] != 1)
              target = std::min(target, Balance::numpointsEnd);
            play::tell(play::What::WrongPoint, Balance::currentPlayer, 0, point->myNumber, target);
          }
        }
      }
    }
  }
  // Runs on from the 0 set by a press on the die zone. update does not sleep while timeOn is set,
  // so the count continues until the release.
  time_1 += eng::time().deltaTime;
}
