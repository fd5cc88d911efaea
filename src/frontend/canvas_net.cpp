#include "frontend/canvas_net.h"

#include "engine/ui/selectable.h"
#include "frontend/main_menu.h"

void CanvasNet::start() {
  if (net_1) net_1->interactable = false;
  // The local network leads to the network menu, which only some builds have.
  if (net_2) net_2->interactable = MainMenu::networkMenuAvailable();
  if (net_3) net_3->interactable = false;
}
