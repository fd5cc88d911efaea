// One picture answer of the picture layer: a tile whose own image is its selection frame and
// whose child raw image shows the answer picture.
#pragma once

#include "engine/core/object.h"
#include "engine/core/texture.h"

namespace eng::ui {
class RawImage;
}

class AnswerPrefabPic : public eng::Component {
 public:
  int myNumber = 0;                          // 0-based answer number
  eng::ui::RawImage* selectImage = nullptr;  // the answer picture

  // The tile's tap: chooses this answer on the picture layer.
  void setSelect();
  // Puts the picture into the tile; nullptr leaves the tile empty.
  void setImage(eng::TexturePtr tex);

  // Shows or hides the tile's frame.
  void setFramed(bool on);
  bool framed() const;
};
