#include "engine/ui/builders.h"
#include "frontend/zoom_game.h"
#include "scenes/game/parts.h"

ZoomGame& attachZoomGame(eng::GameObject& boardRoot, eng::GameObject* mapSprite) {
  namespace ui = eng::ui;
  auto& zoom = boardRoot.addComponent<ZoomGame>();
  zoom.mapSprite = mapSprite;
  // The reset button sits at the bottom left, over the board and under the panels.
  ui::Canvas& canvas = ui::makeCanvas(boardRoot.scene(), "CanvasZoom", 12);
  eng::GameObject& panel = ui::makeRect(canvas.gameObject(), "canvasZoom", ui::Place::fill());
  ui::makeButton(panel, "resetZoom", "1:1",
                 ui::Place::at(ui::anchor::BottomLeft, {24, 24}, {150, 110}),
                 [&zoom] { zoom.resetZoomButton(); });
  // The rect itself takes no presses, so the board stays reachable around the button.
  panel.setActive(false);
  zoom.canvasZoom = &panel;
  return zoom;
}
