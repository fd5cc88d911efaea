/*
 * Keeps the tokens that rest on one board point spread around its centre, and finds a point's
 * object by its number. addPg and removePg edit pgList and then run setAlign, which slides each
 * listed token to the offset that goes with its place in the list. The order of arrival therefore
 * decides where a token stands, and a removal moves the later ones up.
 */
#include "board/points_game.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/tween.h"
#include "engine/render/components.h"
#include "state/balance.h"

eng::GameObject* board::pointObject(int number) {
  // Slot 0 of generalList is a null placeholder, so a point's number is its own index. A null or
  // destroyed entry falls through to the look-up by name.
  if (number >= 1 && number < static_cast<int>(Balance::generalList.size()))
    if (eng::GameObject* o = Balance::generalList[static_cast<size_t>(number)])
      if (!o->isDestroyed()) return o;
  return eng::find("points_" + std::to_string(number));
}

void PointsGame::start() {
  // Points are invisible touch zones: the board picture shows the board.
  if (auto* s = gameObject().getComponent<eng::SpriteRenderer>()) s->setEnabled(false);
  if (circle)
    if (auto* s = circle->getComponent<eng::SpriteRenderer>()) s->setEnabled(false);
  if (number)
    if (auto* t = number->getComponent<eng::TextMesh>()) t->setEnabled(false);
}

void PointsGame::addPg(eng::GameObject* obj) {
  // A token listed twice would be given two places at once.
  if (!obj || std::find(pgList.begin(), pgList.end(), obj) != pgList.end()) return;
  pgList.push_back(obj);
  setAlign();
}

void PointsGame::removePg(eng::GameObject* obj) {
  auto it = std::find(pgList.begin(), pgList.end(), obj);
  if (it != pgList.end()) pgList.erase(it);
  setAlign();
}

void PointsGame::setAlign() {
  const size_t n = pgList.size();
  // The largest table has eight places; with nine or more tokens none is moved.
  if (n == 0 || n > 8) return;
  const float s = Balance::scaleGeneralcurrent;
  const float a = 0.18f * s, b = 0.22f * s;
  const eng::Vec2 one[1] = {{0, 0}};
  const eng::Vec2 two[2] = {{a, a}, {-a, -a}};
  const eng::Vec2 three[3] = {{a, a}, {0, -a}, {-a, a}};
  const eng::Vec2 many[8] = {{a, a}, {a, -a}, {-a, a}, {-a, -a},
                             {b, b}, {b, -b}, {-b, b}, {-b, -b}};
  // At scale 1, two tokens go to (0.18, 0.18) and (-0.18, -0.18) from the centre; the fifth of
  // five goes to (0.22, 0.22).
  const eng::Vec2* offsets = n == 1 ? one : n == 2 ? two : n == 3 ? three : many;
  const eng::Vec3 p = transform().position();
  for (size_t j = 0; j < n; ++j) {
    eng::GameObject* token = pgList[j];
    if (!token || token->isDestroyed()) continue;
    eng::tween::move(*token, p + eng::Vec3{offsets[j].x, offsets[j].y, 0}, 0.3f, eng::Ease::InBack);
  }
}
