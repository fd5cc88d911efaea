/*
 * Hides the switch panel at start and on each accepted press, then calls changeFishka.
 */
#include "frontend/canvas_two_pg.h"

#include "board/game_logic.h"
#include "state/balance.h"

void CanvasTwoPg::start() {
  if (panel) panel->setActive(false);
}

void CanvasTwoPg::changePg() {
  if (Balance::onZoom) return;
  if (panel) panel->setActive(false);
  if (gamelogic) gamelogic->changeFishka();
}
