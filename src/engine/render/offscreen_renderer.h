// A software renderer drawing into a picture in memory, kept across frames so that uploaded
// pictures stay cached (screenshots of several frames, benchmarks).
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/core/texture.h"
#include "engine/render/sdl_renderer.h"

namespace eng {

class OffscreenRenderer {
 public:
  // `format`: the surface's pixel format; a window's (SDL_PIXELFORMAT_RGB888 or ARGB8888)
  // draws as the window's software renderer does.
  OffscreenRenderer(int width, int height, Uint32 format = SDL_PIXELFORMAT_RGBA32);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  int width() const;
  int height() const;
  SdlRenderer& renderer() { return *renderer_; }

  // Draws the current frame (cameras, then overlays); the platform's screen size reads this
  // renderer's size while drawing.
  void drawFrame();
  // Copies every camera target's picture back into its pixels.
  void readTargets();
  // What was drawn, as a picture.
  std::shared_ptr<Texture> capture() const;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace eng
