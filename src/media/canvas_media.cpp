/*
 * Plays one variant of a point's media and then returns the turn to the token. setMedia reads the
 * point's lists, picks a variant, starts its sound, title and picture, and schedules endEvent; its
 * early exits schedule it too, so the token gets its call even when nothing plays. endEvent hides
 * the layers and calls the token back according to onMove. resetMedia runs the same ending early
 * while the scheduled one is still pending. start has to run first, because windowPicture works
 * from the size stored there.
 */
#include "media/canvas_media.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "board/fishka.h"
#include "board/points_game.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "frontend/zoom_game.h"
#include "media/canvas_info.h"
#include "media/canvas_text.h"
#include "state/balance.h"

namespace {

// "a^^b" gives "a", "" and "b". An empty string still gives one empty item, so the result is never
// an empty list.
std::vector<std::string> splitItems(const std::string& s) {
  std::vector<std::string> out;
  size_t from = 0;
  while (true) {
    size_t at = s.find('^', from);
    out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return out;
}

// The lists of a point may differ in length, and an entry past the end reads as empty text. The
// static string keeps the returned reference valid after the call.
const std::string& item(const std::vector<std::string>& list, size_t i) {
  static const std::string empty;
  return i < list.size() ? list[i] : empty;
}

// The longest a media event lasts, whatever its duration or its sound's length says.
constexpr float kMaxMediaSeconds = 60;

// A duration in seconds with a point as separator; nullopt-like false when it is not one.
bool parseSeconds(const std::string& text, float& out) {
  float v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  auto [p, ec] = std::from_chars(b, e, v);
  // from_chars stops at the first character it cannot use, so p != e turns down "3s" and "2,5". It
  // also accepts "inf" and "nan", which isfinite stops. On failure out keeps its old value.
  if (ec != std::errc() || p != e || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

eng::ui::Canvas* canvasOn(eng::GameObject* o) {
  return o ? o->getComponent<eng::ui::Canvas>() : nullptr;
}

void showCanvas(eng::GameObject* o, bool show) {
  if (auto* c = canvasOn(o)) c->setEnabled(show);
}

eng::TexturePtr picture(const std::string& key) {
  if (key.empty()) return nullptr;
  auto it = Balance::imagesDict.find(key);
  return it == Balance::imagesDict.end() ? nullptr : it->second;
}

eng::ClipPtr sound(const std::string& key) {
  if (key.empty()) return nullptr;
  auto it = Balance::soundDict.find(key);
  return it == Balance::soundDict.end() ? nullptr : it->second;
}

}  // namespace

void CanvasMedia::start() {
  showPanel(false);
  if (mediaraw) mediaraw->gameObject().setActive(false);
  if (mediapic) mediapic->setActive(false);
  showCanvas(canvasFull, false);
  if (auto* o = eng::find("GameGeneral")) gameGeneral = o->getComponent<ZoomGame>();
  if (auto* o = eng::find("CanvasInfo")) canvasInfo = o->getComponent<CanvasInfo>();
  // Stored once, because windowPicture resizes this rect; measured later, it would give the last
  // picture's size instead of the designed one.
  if (mediapic) sizePicFirst = eng::ui::rectOf(*mediapic).size();
  if (!audio) audio = gameObject().getComponent<eng::AudioSource>();
}

bool CanvasMedia::showing() const {
  auto* c = gameObject().getComponent<eng::ui::Canvas>();
  return c && c->enabled();
}

void CanvasMedia::showPanel(bool show) {
  if (auto* c = gameObject().getComponent<eng::ui::Canvas>()) c->setEnabled(show);
}

void CanvasMedia::setMedia(eng::GameObject* moveObject, Fishka* _pgObject, bool _onMove) {
  myPoint = moveObject ? moveObject->getComponent<PointsGame>() : nullptr;
  pgObject = _pgObject;
  onMove = _onMove;
  auto scheduleEnd = [this](float d) {
    lastDuration_ = d;
    invoke("endEvent", d, [this] { endEvent(); });
  };
  if (!myPoint) {
    scheduleEnd(0);
    return;
  }
  const int seat = Balance::currentPlayer;
  const bool computer =
      seat >= 0 && seat < int(Balance::onAI.size()) && Balance::onAI[size_t(seat)] == 1;
  if (myPoint->startPause > 0 || computer || !Balance::optOnMedia) {
    myPoint->startPause -= 1;
    scheduleEnd(0);
    return;
  }
  // With repeatPause 2 the next two stops only count down, from 2 to 1 to 0, and the third can
  // play again.
  myPoint->startPause = myPoint->repeatPause;

  const auto pics = splitItems(myPoint->pics);
  const auto sounds = splitItems(myPoint->sounds);
  const auto kinds = splitItems(myPoint->mediaTypes);
  const auto times = splitItems(myPoint->mediaTime);
  const auto texts = splitItems(myPoint->mediaText);
  const auto firstEnd = splitItems(myPoint->firstEnd);
  float d = 0;
  // Tested on the raw string, since kinds holds one empty item even when the text is empty.
  if (myPoint->mediaTypes.empty()) {
    scheduleEnd(0);
    return;
  }

  const int count = int(kinds.size());
  int i;
  if (myPoint->setRandom != 0) {
    i = eng::random().range(0, count);
  } else {
    i = myPoint->currentMedia;
    if (i < 0 || i >= count) i = 0;
    // Variants take turns: with three of them, 0 leads to 1, 1 to 2, and 2 back to 0. The position
    // is kept on the point, so it survives between stops.
    myPoint->currentMedia = i + 1 > count - 1 ? 0 : i + 1;
  }
  lastVariant_ = i;
  const size_t v = size_t(i);

  // A missing or unreadable duration leaves d at 0, so the event lasts minTimeMedia.
  if (!parseSeconds(item(times, v), d)) {
    eng::log("media: point " + std::to_string(myPoint->myNumber) + " variant " + std::to_string(i) +
             " has no usable duration");
    d = 0;
  }

  if (Balance::onSound && Balance::optOnMediaSound && audio) {
    if (eng::ClipPtr clip = sound(item(sounds, v))) {
      audio->clip = clip;
      // Only a written "0" takes the clip's length. A missing duration also leaves d at 0, but
      // goes on to minTimeMedia even when a clip plays.
      if (item(times, v) == "0") d = clip->length();
      audio->play();
    }
  }

  if (Balance::optOnTitres && !item(texts, v).empty() && canvasText) {
    showCanvas(canvasText, true);
    if (auto* t = canvasText->getComponent<CanvasText>()) t->setText(item(texts, v));
  }

  const std::string& kind = item(kinds, v);
  bool fixedHalfSecond = false;
  if (kind == "1") {
    // This kind shows no picture, and its half second replaces both the written time and the
    // clip's length.
    d = 0.5f;
    fixedHalfSecond = true;
  } else if (kind == "2") {
    if (Balance::optOnMediaPicture) {
      if (mediaraw) mediaraw->gameObject().setActive(true);
      if (zoomCamera) {
        if (auto* cam = zoomCamera->getComponent<eng::Camera>()) {
          cam->orthographicSize = Balance::scaleGeneralcurrent;
          cam->setEnabled(true);
        }
        // The destination only exists for media played on arrival from a jump; otherwise the
        // token stands on the point itself.
        eng::GameObject* target = moveObject;
        // A missing firstEnd entry is empty rather than "0", so it also allows the destination to
        // be used.
        if (item(firstEnd, v) != "0" && onMove && pgObject && pgObject->moveObjectNew)
          target = pgObject->moveObjectNew;
        const eng::Vec3 p = target->transform().position();
        const eng::Vec3 c = zoomCamera->transform().position();
        // Only x and y follow the target; the camera keeps its own z.
        zoomCamera->transform().setPosition({p.x, p.y, c.z});
      }
      showPanel(true);
    }
  } else if (kind == "3") {
    if (auto pic = picture(item(pics, v))) windowPicture(pic);
  } else if (kind == "4") {
    if (auto pic = picture(item(pics, v))) fullPicture(pic);
  } else if (kind == "5") {
    if (auto pic = picture(item(pics, v))) {
      if (eng::random().range(0, 100) <= 50)
        windowPicture(pic);
      else
        fullPicture(pic);
    }
  }

  if (!fixedHalfSecond && d == 0) d = Balance::minTimeMedia;
  // Runs after the other choices, so it also overrides a clip's length. endEvent does not stop the
  // sound, so a clip can play on past this half second.
  if (!Balance::optOnMediaPicture && !Balance::optOnTitres) d = 0.5f;
  // A media event holds up the turn: a duration of hours (or 1e30) would stop the game.
  if (d > kMaxMediaSeconds) {
    eng::log("media: point " + std::to_string(myPoint->myNumber) + " variant " + std::to_string(i) +
             " lasts " + std::to_string(d) + " s; cut to " + std::to_string(int(kMaxMediaSeconds)) +
             " s");
    d = kMaxMediaSeconds;
  }
  scheduleEnd(d);
}

void CanvasMedia::windowPicture(const eng::TexturePtr& myImage) {
  if (!Balance::optOnMediaPicture || !mediapic || !myImage) return;
  auto& rect = eng::ui::rectOf(*mediapic);
  rect.setSize(sizePicFirst);
  if (auto* raw = mediapic->getComponent<eng::ui::RawImage>()) raw->texture = myImage;
  const float w = sizePicFirst.x, h = sizePicFirst.y;
  const float a = myImage->height() > 0 ? float(myImage->width()) / float(myImage->height()) : 1;
  // The shorter side keeps the designed size, the longer one grows; a picture that would then
  // reach past the screen is scaled down as a whole so it stays in view.
  eng::Vec2 size = a >= 1 ? eng::Vec2{a * w, h} : eng::Vec2{w, h / a};
  if (auto* parent = rect.parentRect()) {
    const eng::Vec2 area = parent->size() * 0.95f;
    // With a designed size of 400 by 400, an 800 by 400 picture first gets 800 by 400. A parent of
    // 800 by 600 leaves an area of 760 by 570, so fit is 0.95 and the picture ends at 760 by 380.
    const float fit = std::min(area.x / size.x, area.y / size.y);
    if (fit > 0 && fit < 1) size = size * fit;
  }
  rect.setSize(size);
  mediapic->setActive(true);
  showPanel(true);
}

void CanvasMedia::fullPicture(const eng::TexturePtr& myImage) {
  if (!Balance::optOnMediaPicture || !myImage) return;
  if (mediapicFull) {
    mediapicFull->texture = myImage;
    // Fit the picture into the window without distorting it.
    auto& rect = eng::ui::rectOf(mediapicFull->gameObject());
    if (auto* parent = rect.parentRect()) {
      const eng::Vec2 area = parent->size();
      const float a = myImage->height() > 0 ? float(myImage->width()) / myImage->height() : 1;
      // Full width is tried first: a square picture in a 1600 by 900 area would be 1600 high, so
      // it falls back to the full height and becomes 900 by 900.
      eng::Vec2 size{area.x, area.x / a};
      if (size.y > area.y) size = {area.y * a, area.y};
      rect.setSize(size);
    }
  }
  showCanvas(canvasFull, true);
}

void CanvasMedia::endEvent() {
  showPanel(false);
  if (mediaraw) mediaraw->gameObject().setActive(false);
  if (mediapic) mediapic->setActive(false);
  showCanvas(canvasFull, false);
  showCanvas(canvasText, false);
  if (zoomCamera)
    if (auto* cam = zoomCamera->getComponent<eng::Camera>()) cam->setEnabled(false);
  Fishka* token = pgObject;
  if (!token) return;
  // onMove is the flag setMedia was given, and it decides which of the token's two endings runs.
  // The layers are already hidden by then.
  if (onMove)
    token->endMoveEvens();
  else
    token->endAllEvens();
}

void CanvasMedia::resetMedia() {
  if (!Balance::optOnCancelMedia) return;
  // Only an event that is still running can be cut short; a late tap must not end the turn a
  // second time.
  if (!isInvoking("endEvent")) return;
  // The pending call has to go before the direct one, or the token would be called back twice for
  // one event.
  cancelInvoke("endEvent");
  endEvent();
  if (Balance::optCancelSound && audio) audio->stop();
}
