/*
 * Turns draw calls into a list of commands that can be compared with another list and replayed.
 * Each call goes through add, which notes the picture's version at that moment, so sameAs notices
 * changed pixels without reading them. beginTarget and endTarget also keep a stack, so width and
 * height answer for whatever is being drawn into. Pictures are held by plain pointer and must live
 * until playBack has sent the list to the real renderer.
 */
#include "engine/render/frame_recorder.h"

namespace eng {

// Compares just the fields that the kind fills in. Kinds in the default branch carry nothing
// beyond what the first line has tested.
bool FrameRecorder::Command::operator==(const Command& o) const {
  if (kind != o.kind || tex != o.tex || version != o.version || !(color == o.color)) return false;
  switch (kind) {
    case Kind::quadUv:
      for (int i = 0; i < 4; ++i)
        if (!(uv[i] == o.uv[i])) return false;
      // A quad with texture coordinates must match in its corners too.
      [[fallthrough]];
    case Kind::quad:
      for (int i = 0; i < 4; ++i)
        if (!(corners[i] == o.corners[i])) return false;
      return true;
    case Kind::fill:
    case Kind::texture:
    case Kind::clip:
      return rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w && rect.h == o.rect.h;
    default:
      return true;
  }
}

void FrameRecorder::restart() {
  commands_.clear();
  targets_.clear();
  readsBack_ = false;
}

bool FrameRecorder::sameAs(const FrameRecorder& other) const {
  return commands_ == other.commands_;
}

// The reference holds only until the next add, which may move the list in memory; callers fill in
// the command at once.
FrameRecorder::Command& FrameRecorder::add(Kind kind, const Texture* tex) {
  Command& c = commands_.emplace_back();
  c.kind = kind;
  // Drawing takes the picture as it is now; a later change of its pixels is another picture.
  c.tex = const_cast<Texture*>(tex);
  c.version = tex ? tex->version() : 0;
  return c;
}

int FrameRecorder::width() const {
  return targets_.empty() ? real_->width() : targets_.back()->width();
}
int FrameRecorder::height() const {
  return targets_.empty() ? real_->height() : targets_.back()->height();
}

void FrameRecorder::drawQuad(const Texture* tex, const Vec2 corners[4], Color tint,
                             const Vec2* uv) {
  Command& c = add(uv ? Kind::quadUv : Kind::quad, tex);
  c.color = tint;
  for (int i = 0; i < 4; ++i) {
    c.corners[i] = corners[i];
    if (uv) c.uv[i] = uv[i];
  }
}

void FrameRecorder::fillRect(const Rect& r, Color col) {
  Command& c = add(Kind::fill, nullptr);
  c.rect = r;
  c.color = col;
}

void FrameRecorder::drawTexture(const Texture& tex, const Rect& dst, Color tint) {
  Command& c = add(Kind::texture, &tex);
  c.rect = dst;
  c.color = tint;
}

void FrameRecorder::setClip(const Rect* clip) {
  Command& c = add(clip ? Kind::clip : Kind::noClip, nullptr);
  if (clip) c.rect = *clip;
}

void FrameRecorder::beginFrame() {
  add(Kind::begin, nullptr);
}

void FrameRecorder::clear(Color col) {
  add(Kind::clear, nullptr).color = col;
}

// Always reports success, because whether the real renderer can begin the target is known only at
// playback. playBack then leaves out the drawing if it cannot.
bool FrameRecorder::beginTarget(Texture& target) {
  add(Kind::target, &target);
  targets_.push_back(&target);
  return true;
}

void FrameRecorder::endTarget() {
  add(Kind::endTarget, nullptr);
  // An endTarget without a matching begin is recorded but leaves the stack alone.
  if (!targets_.empty()) targets_.pop_back();
}

void FrameRecorder::readPixels(Texture& target) {
  add(Kind::readPixels, &target);
  readsBack_ = true;
}

void FrameRecorder::playBack() const {
  Renderer& r = *real_;
  // Drawing meant for a target the real renderer could not begin is left out, as the world
  // pass leaves out a camera whose target cannot be drawn into.
  int skipping = 0;
  for (const Command& c : commands_) {
    // Counts nested targets to find the matching end. If A fails and B is begun inside it, the
    // count goes 1, 2, then 1 at B's end and 0 at A's. A's own endTarget is dropped as well, since
    // the real renderer never began A.
    if (skipping > 0) {
      if (c.kind == Kind::target) ++skipping;
      if (c.kind == Kind::endTarget) --skipping;
      continue;
    }
    switch (c.kind) {
      case Kind::quad:
        r.drawQuad(c.tex, c.corners, c.color);
        break;
      case Kind::quadUv:
        r.drawQuad(c.tex, c.corners, c.color, c.uv);
        break;
      case Kind::fill:
        r.fillRect(c.rect, c.color);
        break;
      case Kind::texture:
        r.drawTexture(*c.tex, c.rect, c.color);
        break;
      case Kind::clip:
        r.setClip(&c.rect);
        break;
      case Kind::noClip:
        r.setClip(nullptr);
        break;
      case Kind::begin:
        r.beginFrame();
        break;
      case Kind::clear:
        r.clear(c.color);
        break;
      case Kind::target:
        if (!r.beginTarget(*c.tex)) skipping = 1;
        break;
      case Kind::endTarget:
        r.endTarget();
        break;
      case Kind::readPixels:
        r.readPixels(*c.tex);
        break;
    }
  }
}

}  // namespace eng
