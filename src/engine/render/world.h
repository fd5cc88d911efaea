// The frame's drawing: every camera's view of the world, then the screen-space overlays.
#pragma once

#include <vector>

#include "engine/render/components.h"
#include "engine/render/renderer.h"

namespace eng {

// Draws what one camera sees into the renderer's current target, inside the camera's viewport
// (given in pixels of that target): background, then sprites, text meshes and dice sorted by
// sortingOrder, then farther first.
void renderCamera(Renderer& r, const Camera& cam, const Rect& viewportPixels);

// Target cameras first (into their pictures), then screen cameras by depth, into the screen.
void renderWorld(Renderer& r);
// The overlays registered with addOverlay, lowest order first.
void renderOverlays(Renderer& r);
// renderWorld, then renderOverlays; the screen is cleared to black first when no screen camera
// draws.
void renderFrame(Renderer& r);

// Screen-space corners (bottom-left, bottom-right, top-right, top-left) of a sprite's quad as a
// camera projects it into a target of the given pixel viewport; what the world pass draws.
void spriteCorners(const SpriteRenderer& s, const Camera& cam, const Rect& viewportPixels,
                   Vec2 out[4]);

// One visible face of a die as drawn: its number (1..6), screen corners and shaded colour.
struct DieFace {
  int number = 0;
  Vec2 corners[4];
  Color color;
};
// The faces of a die a camera sees (back faces dropped), each shaded by how squarely it faces
// the camera.
std::vector<DieFace> visibleDieFaces(const DieMesh& die, const Camera& cam,
                                     const Rect& viewportPixels);

}  // namespace eng
