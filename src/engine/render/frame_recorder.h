// A renderer that keeps a frame's drawing as a list, to compare it with another frame's and
// play it back into a real renderer. The window draws and presents a frame only when its list
// differs from the one on the screen: a still scene costs no drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/renderer.h"

namespace eng {

class FrameRecorder : public Renderer {
 public:
  // Sizes and opacity are asked of `real`, the renderer the frame is played back into.
  explicit FrameRecorder(Renderer& real) : real_(&real) {}

  // Forgets what was recorded; the next frame starts an empty list.
  void restart();
  // True when both lists hold the same drawing of the same pictures (a picture whose pixels
  // changed since counts as another).
  bool sameAs(const FrameRecorder& other) const;
  // True when the frame copies a camera target back into its pixels: something reads what
  // was drawn, so the frame must be played back even when it looks the same.
  bool readsBack() const { return readsBack_; }
  // Draws the recorded frame into the real renderer.
  void playBack() const;
  size_t size() const { return commands_.size(); }

  int width() const override;
  int height() const override;
  void drawQuad(const Texture* tex, const Vec2 corners[4], Color tint,
                const Vec2* uv = nullptr) override;
  void fillRect(const Rect& r, Color c) override;
  void drawTexture(const Texture& tex, const Rect& dst, Color tint) override;
  void setClip(const Rect* clip) override;
  bool isOpaque(const Texture& tex) override { return real_->isOpaque(tex); }
  void beginFrame() override;
  void clear(Color c) override;
  bool beginTarget(Texture& target) override;
  void endTarget() override;
  void readPixels(Texture& target) override;

 private:
  enum class Kind : std::uint8_t {
    quad,
    quadUv,
    fill,
    texture,
    clip,
    noClip,
    begin,
    clear,
    target,
    endTarget,
    readPixels
  };
  struct Command {
    Kind kind = Kind::begin;
    Texture* tex = nullptr;
    std::uint64_t version = 0;
    Color color;
    Rect rect;
    Vec2 corners[4] = {};
    Vec2 uv[4] = {};
    bool operator==(const Command& o) const;
  };
  Command& add(Kind kind, const Texture* tex);

  Renderer* real_;
  std::vector<Command> commands_;
  std::vector<const Texture*> targets_;  // targets begun and not yet ended
  bool readsBack_ = false;
};

}  // namespace eng
