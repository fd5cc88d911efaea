// The parts of SdlRenderer shared by its files (sdl_renderer.cpp, quad_filler.cpp,
// prescale_cache.cpp): the uploaded copy of a picture with its pre-scaled copies and kept fills,
// the set of live SDL textures, and where pixels written by hand go.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/render/pixel_kernels.h"
#include "engine/render/sdl_renderer.h"

namespace eng {

namespace renderer_detail {
constexpr std::uint32_t kGpuTag = 0x56475055;
// Pixels of pre-scaled copies made per frame.
constexpr long long kBandPixels = 128 * 1024;
// Translucent pre-scaled copies of at most this many pixels keep their pixels.
constexpr long long kKeptCopyPixels = 256 * 1024;
// Opaque pictures of at least this many pixels keep their even texels apart.
constexpr long long kHalfMinPixels = 1024 * 1024;
}  // namespace renderer_detail

// Where pixels drawn by hand go when they are written straight into the screen's surface: the
// first pixel of the area, the distance between rows, and the channel order.
struct SdlRenderer::Direct {
  std::uint8_t* px;
  int pitch;
  bool bgr;
};

struct SdlRenderer::State {
  std::unordered_set<SDL_Texture*> textures;
  void forget(SDL_Texture*& t) {
    if (!t) return;
    textures.erase(t);
    SDL_DestroyTexture(t);
    t = nullptr;
  }
};

// The uploaded copy of one picture, kept in Texture::gpu.
struct SdlRenderer::Gpu {
  std::uint32_t tag = renderer_detail::kGpuTag;
  std::weak_ptr<State> owner;
  const State* ownerId = nullptr;
  SDL_Texture* tex = nullptr;
  std::uint64_t version = 0;
  int w = 0, h = 0;
  bool target = false;
  bool opaque = false;
  bool uniform = false;  // every texel the same opaque colour, `colour`
  Color colour;
  // Of a large opaque picture on the software renderer with pre-scaling: its texels at even
  // columns and rows (R, G, B, A), for drawing it small while it moves.
  std::vector<std::uint32_t> half;
  // Pre-scaled (and tinted) copies by placement, and placements seen but not yet copied.
  using Key = std::array<int, 10>;
  struct Copy {
    Key key;
    SDL_Texture* tex;
    long long pixels;
    std::uint64_t used;
    // A small translucent copy's pixels (R, G, B, A, rows `w` wide), blended into the screen's
    // surface by hand, faster than SDL's blended copy.
    std::vector<std::uint8_t> kept;
    int w = 0;
  };
  struct Sighting {
    Key key;
    int count;
    std::uint64_t frame;  // the last frame it was seen in
  };
  // A copy being made: its rows are resampled a band at a time straight into its texture.
  struct Pending {
    Key key;
    SDL_Texture* tex;
    int rowsDone;
    bool bgr;                        // in the window's B, G, R order
    std::vector<std::uint8_t> kept;  // the copy's pixels as well, for a Copy::kept
  };
  std::vector<Copy> copies;
  std::vector<Sighting> sightings;
  std::vector<Pending> pending;
  // Turned placements filled by hand: the filled pixels (R, G, B, A before blending, the
  // bounds' size) are kept once a placement is drawn in two frames in a row, and blended in
  // again while it stays.
  struct Fill {
    std::array<float, 16> corners;  // x, y and texture coordinates of the four corners
    Color tint;
    SDL_Rect at;
    std::uint64_t frame;  // the last frame it was drawn in
    std::vector<std::uint8_t> pixels;
  };
  std::vector<Fill> fills;

  ~Gpu() {
    if (auto s = owner.lock()) {
      s->forget(tex);
      for (Copy& c : copies) s->forget(c.tex);
      for (Pending& p : pending) s->forget(p.tex);
    }
  }
};

}  // namespace eng
