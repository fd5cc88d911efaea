// The media panel: plays the pictures, live board view, sound and title of a point's media
// when a token stops there, then hands control back to the token.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/texture.h"

namespace eng {
class AudioSource;
class Scene;
}  // namespace eng
namespace eng::ui {
class RawImage;
}
class PointsGame;
class Fishka;
class ZoomGame;
class CanvasInfo;
class CanvasText;

class CanvasMedia : public eng::Component {
 public:
  eng::GameObject* zoomCamera = nullptr;
  eng::GameObject* mediapic = nullptr;
  eng::ui::RawImage* mediaraw = nullptr;
  eng::ui::RawImage* mediapicFull = nullptr;
  eng::GameObject* canvasFull = nullptr;
  eng::GameObject* canvasText = nullptr;
  ZoomGame* gameGeneral = nullptr;
  CanvasInfo* canvasInfo = nullptr;
  PointsGame* myPoint = nullptr;
  Fishka* pgObject = nullptr;
  bool onMove = false;
  eng::Vec2 sizePicFirst{};
  // The panel's own sound player for media sounds.
  eng::AudioSource* audio = nullptr;

  void start() override;

  void setMedia(eng::GameObject* moveObject, Fishka* _pgObject, bool _onMove);
  void windowPicture(const eng::TexturePtr& myImage);
  void fullPicture(const eng::TexturePtr& myImage);
  void endEvent();
  void resetMedia();

  bool showing() const;
  // The variant played by the last event that got as far as choosing one; -1 before.
  int lastVariant() const { return lastVariant_; }
  // Duration the last event was scheduled for, in seconds.
  float lastDuration() const { return lastDuration_; }

 private:
  void showPanel(bool show);
  int lastVariant_ = -1;
  float lastDuration_ = 0;
};
