/*
 * Draws a frame into a surface in memory and hands it out as a Texture or a PNG file.
 * OffscreenRenderer holds the surface, an SDL software renderer on it and the SdlRenderer that
 * draws through that. renderToTexture runs the order the rest relies on: draw, read camera targets
 * back, capture.
 */
#include "engine/render/offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/world.h"

namespace eng {

// Stops at the first step that fails and leaves renderer_ null, which drawFrame, readTargets and
// capture take as nothing to do.
OffscreenRenderer::OffscreenRenderer(int width, int height, Uint32 format) {
  if (width <= 0 || height <= 0) return;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
  if (!surface_) return;
  sdl_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdl_) return;
  renderer_ = std::make_unique<SdlRenderer>(sdl_);
  renderer_->setScreenSurface(surface_);
}

OffscreenRenderer::~OffscreenRenderer() {
  // Taken down in reverse order of creation, as each layer uses the one below it.
  renderer_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
}

int OffscreenRenderer::width() const {
  return surface_ ? surface_->w : 0;
}
int OffscreenRenderer::height() const {
  return surface_ ? surface_->h : 0;
}

void OffscreenRenderer::drawFrame() {
  if (!renderer_) return;
  Platform& p = Engine::get().platform;
  const int w = p.screenWidth, h = p.screenHeight;
  // The platform reports the surface's size only while this frame is drawn; the saved values go
  // back afterwards, so the window's size is unaffected.
  p.screenWidth = width();
  p.screenHeight = height();
  renderFrame(*renderer_);
  // SDL collects draw commands, so without the flush the surface might not yet hold the whole
  // frame when capture reads it.
  SDL_RenderFlush(sdl_);
  p.screenWidth = w;
  p.screenHeight = h;
}

void OffscreenRenderer::readTargets() {
  if (!renderer_) return;
  for (Camera* cam : Camera::all())
    if (cam->targetTexture) renderer_->readPixels(*cam->targetTexture);
}

std::shared_ptr<Texture> OffscreenRenderer::capture() const {
  if (!renderer_) return nullptr;
  auto tex = std::make_shared<Texture>(surface_->w, surface_->h);
  SDL_LockSurface(surface_);
  if (surface_->format->format == SDL_PIXELFORMAT_RGBA32)
    for (int y = 0; y < surface_->h; ++y)
      std::memcpy(&tex->pixels()[size_t(y) * surface_->w * 4],
                  static_cast<const std::uint8_t*>(surface_->pixels) + size_t(y) * surface_->pitch,
                  size_t(surface_->w) * 4);
  else
    SDL_ConvertPixels(surface_->w, surface_->h, surface_->format->format, surface_->pixels,
                      surface_->pitch, SDL_PIXELFORMAT_RGBA32, tex->pixels().data(),
                      surface_->w * 4);
  SDL_UnlockSurface(surface_);
  tex->touch();
  return tex;
}

std::shared_ptr<Texture> renderToTexture(int width, int height) {
  OffscreenRenderer r(width, height);
  if (!r.ok()) {
    log("Off-screen drawing failed: " + std::string(SDL_GetError()), LogLevel::error);
    return nullptr;
  }
  r.drawFrame();
  r.readTargets();
  // The capture is a copy, so it outlives the renderer destroyed on return.
  return r.capture();
}

bool savePng(const Texture& tex, const std::string& path) {
  if (tex.width() <= 0 || tex.height() <= 0) return false;
  // The surface borrows the texture's pixels rather than copying them, and freeing it leaves them
  // in place.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(tex.pixels().data()), tex.width(), tex.height(), 32,
      tex.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

bool renderToPng(const std::string& path, int width, int height) {
  auto tex = renderToTexture(width, height);
  if (!tex) return false;
  if (!savePng(*tex, path)) {
    log("Cannot write the picture " + path + ": " + SDL_GetError(), LogLevel::error);
    return false;
  }
  return true;
}

}  // namespace eng
