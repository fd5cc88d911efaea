// World-space drawing components.
#pragma once

#include <array>
#include <string>

#include "engine/core/object.h"
#include "engine/core/texture.h"
#include "engine/render/renderer.h"
#include "engine/text/text.h"

namespace eng {

// A picture centred on its object (pivot in 0..1 of its size), pixelsPerUnit pixels per
// world unit, scaled and rotated by the transform.
class SpriteRenderer : public Component {
 public:
  TexturePtr sprite;
  Color color{255, 255, 255, 255};
  int sortingOrder = 0;
  bool flipX = false, flipY = false;
  float pixelsPerUnit = 100;
  Vec2 pivot{0.5f, 0.5f};
  // An opaque sprite drawn over this one (a board over its shadow): while it is shown upright
  // and fully opaque, the pixels it hides are not drawn here at all, only the strips around it.
  const SpriteRenderer* coveredBy = nullptr;
  // World size of the sprite before the transform's scale.
  Vec2 size() const {
    return sprite ? Vec2{sprite->width() / pixelsPerUnit, sprite->height() / pixelsPerUnit}
                  : Vec2{};
  }
};

// Rich text in the world; one text pixel is characterSize world units.
class TextMesh : public Component {
 public:
  std::string text;
  int fontSize = 48;
  Color color{255, 255, 255, 255};
  text::Align align = text::Align::Center;
  float characterSize = 0.01f;
  int sortingOrder = 0;
};

// A cube of edge `size` centred on its object, a picture per face (faces[0] is face 1).
// Outward normals in the model: 1 +z, 6 -z, 2 +x, 5 -x, 3 -y, 4 +y; "on top" faces the camera
// (-z). Back faces are dropped; faces are shaded by their normal.
class DieMesh : public Component {
 public:
  std::array<TexturePtr, 6> faces;
  Color tint{255, 255, 255, 255};
  float size = 1;
  int sortingOrder = 100;
};

// An orthographic camera looking along +z. orthographicSize is half the view height in world
// units. With a target texture it draws into that picture instead of the screen.
class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color background{30, 30, 30, 255};
  // Fill the viewport with the background before drawing; off for a camera that draws over
  // what an earlier (lower depth) camera drew.
  bool clearBackground = true;
  int depth = 0;
  TexturePtr targetTexture;
  // Part of the target (or screen) it draws into, in 0..1 of its size.
  Rect viewport{0, 0, 1, 1};
  // With a target: also copy every drawn frame back into the target's pixels, for code that
  // reads them. Off by default: pictures shown by image widgets are drawn straight from the
  // renderer's copy.
  bool readBackPixels = false;

  // Pixel size of what the camera draws into.
  Vec2 pixelSize() const;
  // screen: pixels, origin bottom-left; z of the result is the camera's z plus screen.z.
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 worldToScreenPoint(Vec3 world) const;
  // Origin on the camera plane, direction +z.
  void screenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const;
  float aspect() const;
  // Pixel position of the viewport's middle, where the camera's position appears.
  Vec2 viewportCentre() const;

  void awake() override;
  void onDestroy() override;
  ~Camera() override;
  // The first enabled camera that draws to the screen, lowest depth first.
  static Camera* main();
  static const std::vector<Camera*>& all();
};

}  // namespace eng
