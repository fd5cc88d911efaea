#include "frontend/player_button.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "frontend/canvas_players.h"
#include "state/balance.h"

namespace {
constexpr eng::Color kOffTint{150, 150, 150, 255};
}

void PlayerButton::prepare() {
  if (!canvasPlayers)
    if (auto* o = eng::find("CanvasPlayers")) canvasPlayers = o->getComponent<CanvasPlayers>();
  arrPic = {userPic, aiPic, nonePic};
}

void PlayerButton::tint(eng::Color c) {
  if (auto* image = gameObject().getComponent<eng::ui::Image>()) image->color = c;
}

void PlayerButton::start() {
  prepare();
  // The seat panel may have set the type already (this button starts when its panel is first
  // shown): an off seat stays grey.
  if (myType == kOff)
    tint(kOffTint);
  else if (myNumber >= 1 && myNumber < int(Balance::myColorFishka.size()))
    tint(Balance::myColorFishka[size_t(myNumber)]);
}

void PlayerButton::setType(int n) {
  // The seat panel sets the types as soon as it is ready, which may be before this button has
  // started (its panel is still hidden then).
  if (!arrPic[0] && !arrPic[1] && !arrPic[2]) prepare();
  if (myNumber >= 1 && myNumber < int(Balance::myColorFishka.size()))
    tint(Balance::myColorFishka[size_t(myNumber)]);
  // A stored type outside 0..2 must not index past the pictures.
  const int type = std::clamp(std::min(myTypeMax, n), 0, kOff);
  if (type == kOff) tint(kOffTint);
  if (myLabel) myLabel->sprite = arrPic[size_t(type)];
  myType = type;
  if (canvasPlayers) canvasPlayers->changeType(myNumber, type);
}

void PlayerButton::switchType() {
  int type = myType + 1;
  if (type > myTypeMax) type = 0;
  setType(type);
}
