#include "assist/seat_mark.h"

#include "assist/words.h"
#include "board/fishka.h"
#include "engine/render/components.h"

void SeatMark::start() {
  eng::GameObject* token = gameObject().parent();
  Fishka* f = token ? token->getComponent<Fishka>() : nullptr;
  auto* label = gameObject().getComponent<eng::TextMesh>();
  if (!f || !label) return;
  // Tokens 5..8 are the second tokens of seats 1..4.
  label->text = assist::seatMark((f->myNumber - 1) % 4 + 1);
  // The token is turned at random when it is made: the mark is turned back upright.
  eng::Vec3 e = transform().localEulerAngles();
  e.z = -token->transform().localEulerAngles().z;
  transform().setLocalEulerAngles(e);
}
