/*
 * Sends a tap on a picture answer to the picture layer by its number, fits the answer picture into
 * its tile and switches the tile's frame on or off.
 */
#include "media/answer_prefab_pic.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "media/canvas_quiz_pic.h"

void AnswerPrefabPic::setSelect() {
  if (eng::GameObject* layer = eng::find("CanvasQuizPic"))
    if (auto* pic = layer->getComponent<CanvasQuizPic>()) pic->selectAnswerPic(myNumber);
}

void AnswerPrefabPic::setImage(eng::TexturePtr tex) {
  if (!selectImage) return;
  // An empty tile draws nothing in the picture's place but still takes the tap.
  selectImage->color = {255, 255, 255, static_cast<std::uint8_t>(tex ? 255 : 0)};
  // The picture keeps its shape inside the tile, centred.
  if (tex && tex->width() > 0 && tex->height() > 0) {
    eng::ui::RectTransform& r = selectImage->rect();
    const eng::Vec2 room = r.size();
    // The smaller ratio wins, so neither side overflows: a 400 by 400 picture in a room of 200 by
    // 100 gives k = 0.25 and is drawn 100 by 100.
    const float k = std::min(room.x / float(tex->width()), room.y / float(tex->height()));
    r.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.anchoredPosition = {};
    r.sizeDelta = {float(tex->width()) * k, float(tex->height()) * k};
  }
  // The move empties tex, so it has to follow the reads above.
  selectImage->texture = std::move(tex);
}

void AnswerPrefabPic::setFramed(bool on) {
  if (auto* frame = gameObject().getComponent<eng::ui::Image>()) frame->setEnabled(on);
}

bool AnswerPrefabPic::framed() const {
  auto* frame = gameObject().getComponent<eng::ui::Image>();
  return frame && frame->enabled();
}
