// Renderer over an SDL_Renderer (a window's, or the software renderer of an off-screen
// surface). Pictures are uploaded on first use and kept in Texture::gpu until they change;
// camera targets are SDL target textures, read back into their pixels only on request.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/renderer.h"

namespace eng {

class SdlRenderer : public Renderer {
 public:
  // Does not take ownership of the SDL renderer; it must outlive this object.
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  int width() const override;
  int height() const override;
  void drawQuad(const Texture* tex, const Vec2 corners[4], Color tint,
                const Vec2* uv = nullptr) override;
  void fillRect(const Rect& r, Color c) override;
  void drawTexture(const Texture& tex, const Rect& dst, Color tint) override;
  void setClip(const Rect* clip) override;
  bool isOpaque(const Texture& tex) override;
  void clear(Color c) override;
  void beginFrame() override;
  bool beginTarget(Texture& target) override;
  void endTarget() override;
  void readPixels(Texture& target) override;

  // Scaling filter for pictures drawn larger or smaller than their pixels. Linear looks
  // better; nearest is about twice as fast on the software renderer.
  enum class Filter { Nearest, Linear };
  void setFilter(Filter f) { filter_ = f; }
  Filter filter() const { return filter_; }
  // Pictures of at least this many pixels (width × height) drawn upright, scaled or tinted, get
  // copies pre-scaled with the linear filter and tinted once per placement, then drawn 1:1:
  // a still board costs a plain copy, tokens sharing a picture share one copy. While a
  // placement keeps changing (a zoom animation) the picture is drawn with the nearest filter.
  // 0 (the default) turns this off; meant for the software renderer, where scaling is costly.
  void setPrescaleMinPixels(long long pixels) { prescaleMinPixels_ = pixels; }

  // The surface the software renderer draws the screen into (the window's surface, or an
  // off-screen one), or nullptr. Pictures drawn by hand (turned quads, pictures resampled for
  // their visible part, large translucent fills) are then written straight into its pixels,
  // with the same arithmetic SDL's own copies would use, instead of going through a scratch
  // picture and a second copy. Set it again whenever the surface may have changed (a resize).
  void setScreenSurface(SDL_Surface* surface) { screen_ = surface; }

  // What the frame begun last has cost so far, in pixels by kind of work (for benchmarks and
  // profiling: which work makes a slow frame slow).
  struct FrameWork {
    long long copyRows = 0;   // rows of pre-scaled copies made, in pixels
    long long resampled = 0;  // pictures resampled for their visible part
    long long filled = 0;     // turned pictures drawn by hand (their bounds)
    long long blended = 0;    // translucent pictures blended by SDL
    long long uploaded = 0;   // pictures uploaded
    int uploads = 0;
    // Some picture was drawn the cheap way while its pre-scaled copy is still to be made: the
    // same drawing looks better in a later frame.
    bool provisional = false;
  };
  const FrameWork& frameWork() const { return work_; }

  SDL_Renderer* sdl() const { return renderer_; }
  // Frees every uploaded copy; pictures upload again when next drawn (after the graphics
  // device was reset and its textures lost).
  void forgetUploads();
  // The uploaded copy of a picture for this renderer (uploading it when missing or stale).
  SDL_Texture* upload(const Texture& tex);

 private:
  struct Gpu;
  struct State;
  Gpu* gpuOf(const Texture& tex) const;
  Gpu& attach(const Texture& tex, SDL_Texture* t, bool target);
  void copy(const Texture& tex, Gpu& gpu, const SDL_FRect& dst, SDL_RendererFlip flip, Color tint);
  bool drawPrescaled(const Texture& tex, Gpu& gpu, const SDL_FRect& dst, SDL_RendererFlip flip,
                     Color tint);
  void drawVisible(const Texture& tex, const Gpu& gpu, const SDL_Rect& dst, SDL_RendererFlip flip,
                   Color tint, bool linear);
  void stretchVisible(const Texture& tex, Gpu& gpu, const SDL_FRect& dst, SDL_RendererFlip flip);
  SDL_Rect visibleBounds() const;
  void countBlended(const SDL_FRect& dst);
  struct Direct;
  bool writesDirect() const;
  bool screenIsBgr() const;
  Uint32 nativeFormat(bool opaque) const;
  bool direct(const SDL_Rect& area, Direct& out);
  bool fillBlended(const SDL_FRect& dst, Color c);
  SDL_Texture* scratchTexture(int w, int h);
  bool rasterQuad(const Texture& tex, Gpu& gpu, const Vec2 corners[4], Color tint,
                  const Vec2 uv[4]);
  void geometry(SDL_Texture* t, const Vec2 corners[4], Color tint, const Vec2 uv[4]);
  float flipY(float y) const { return float(height()) - y; }

  SDL_Renderer* renderer_;
  SDL_Surface* screen_ = nullptr;
  std::shared_ptr<State> state_;  // uploaded copies check it before freeing their SDL texture
  std::vector<Texture*> targets_;
  bool snap_ = false;  // round upright rects to whole pixels (software renderer)
  bool clipped_ = false;
  SDL_Rect clip_{};
  Filter filter_ = Filter::Linear;
  long long prescaleMinPixels_ = 0;
  std::uint64_t useClock_ = 0;
  std::uint64_t frame_ = 0;
  long long bandBudget_ = 0;       // pixels of pre-scaled copies still to be made this frame
  SDL_Texture* stream_ = nullptr;  // scratch for pictures drawn by hand on the software renderer
  int streamW_ = 0, streamH_ = 0;
  std::vector<std::uint8_t> scratch_;
  std::vector<int> pickCols_, pickRows_;  // texels of the columns and rows of a stretched picture
  FrameWork work_;
};

}  // namespace eng
