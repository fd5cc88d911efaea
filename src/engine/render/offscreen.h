// Off-screen drawing with SDL's software renderer: pictures of the current scene for the
// headless backend, screenshots and tests. Needs no display (SDL_VIDEODRIVER=dummy is enough).
#pragma once

#include <memory>
#include <string>

#include "engine/core/texture.h"

namespace eng {

// Draws the current frame (cameras, then overlays) at width × height and writes a PNG. The
// platform's screen size reads width × height while drawing. False (with a log line) when the
// picture cannot be made or written.
bool renderToPng(const std::string& path, int width, int height);

// The same frame as a picture in memory; nullptr when it cannot be drawn.
std::shared_ptr<Texture> renderToTexture(int width, int height);

// Writes a picture as a PNG; false when it cannot be written.
bool savePng(const Texture& tex, const std::string& path);

}  // namespace eng
