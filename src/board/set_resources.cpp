#include "board/set_resources.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/board_strings.h"
#include "board/game_logic.h"
#include "board/points_game.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/components.h"
#include "state/balance.h"

namespace {

// Width and height of the world-space box around a sprite as drawn now.
eng::Vec2 worldSize(const eng::SpriteRenderer& s) {
  const eng::Vec2 size = s.size();
  const eng::Transform& t = s.gameObject().transform();
  const float x0 = -s.pivot.x * size.x, x1 = x0 + size.x;
  const float y0 = -s.pivot.y * size.y, y1 = y0 + size.y;
  eng::Vec3 lo{1e30f, 1e30f, 0}, hi{-1e30f, -1e30f, 0};
  for (eng::Vec3 c : {eng::Vec3{x0, y0, 0}, {x1, y0, 0}, {x0, y1, 0}, {x1, y1, 0}}) {
    const eng::Vec3 w = t.transformPoint(c);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), 0};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), 0};
  }
  return {hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

void SetResources::start() {
  onLoadData = false;
  invoke("startPause", 0.5f, [this] { startPause(); });
}

void SetResources::startPause() {
  ApplyResources();
  createPoints();
}

void SetResources::ApplyResources() {
  if (mapSprite) {
    mapSprite->sprite = Balance::mapSprite;
    mapSprite->pivot = {0.5f, 0.5f};
    mapSprite->color = {255, 255, 255, 255};
    eng::Transform& t = mapSprite->gameObject().transform();
    t.setLocalPosition(Balance::transformSprite.position);
    t.setLocalEulerAngles(Balance::transformSprite.eulerAngles);
    t.setLocalScale(Balance::transformSprite.localScale);
  }
  if (gameMap) {
    eng::Transform& t = gameMap->transform();
    t.setLocalPosition(Balance::transformGameGeneral.position);
    t.setLocalEulerAngles(Balance::transformGameGeneral.eulerAngles);
    t.setLocalScale(Balance::transformGameGeneral.localScale);
  }
  if (mapSprite && shadowMask) {
    const eng::Vec2 map = worldSize(*mapSprite);
    const eng::Vec2 shadow = worldSize(*shadowMask);
    // A shadow without a picture has no size to stretch; leave it as it is. Depth keeps scale
    // 1 (a flat sprite has no depth to scale, and a zero would make its transform singular).
    if (shadow.x > 0 && shadow.y > 0)
      shadowMask->gameObject().transform().setLocalScale(
          {map.x / shadow.x + 0.08f, map.y / shadow.y + 0.08f, 1});
  }
}

namespace {

struct PointData {
  int type = 0, numberTo = 0;
  std::string typemove;
  float x = 0, y = 0, w = 1, h = 1;
  int startPause = 0, repeatPause = 0, setRandom = 0;
  std::string media[6];
  std::string quiztype, quizresult;
  int carousel1 = 0, carousel2 = 0;
  bool hasCarousel = false;
};

}  // namespace

bool SetResources::createPoints() {
  onLoadData = false;
  loadError.clear();
  Balance::generalList.clear();
  Balance::generalList.push_back(nullptr);

  const auto structure = board::split(Balance::structure, ';');
  const auto eventsmove = board::split(Balance::eventsmove, ';');
  const auto typemove = board::split(Balance::typemove, ';');
  const auto eventsmedia = board::split(Balance::eventsmedia, ';');
  const auto pointpos = board::split(Balance::pointpos, ';');
  const auto zones = board::split(Balance::sizezone, ';');
  const auto nummove = board::split(Balance::nummove, ';');
  const auto quiztype = board::split(Balance::quiztype, ';');
  const auto quizresult = board::split(Balance::quizresult, ';');
  const auto carousel = board::split(Balance::carousel, ';');
  (void)nummove;  // split like the others; nothing of it is used

  const int n = Balance::numpoints;
  auto fail = [&](int point, const std::string& why) {
    loadError = point > 0 ? "point " + std::to_string(point) + ": " + why : why;
    eng::log("board refused: " + loadError);
    Balance::generalList.resize(1);
    if (auto* logic = gameObject().getComponent<GameLogic>()) logic->boardRefused(loadError);
    return false;
  };
  if (n < 1) return fail(0, "the game declares no points");
  // Every point needs an entry in each board string; say so before making room for them, so a
  // declared count far above the entries cannot exhaust memory.
  const size_t entries =
      std::min({structure.size(), eventsmove.size(), typemove.size(), eventsmedia.size(),
                pointpos.size(), zones.size(), quiztype.size(), quizresult.size()});
  if (static_cast<size_t>(n) > entries)
    return fail(static_cast<int>(entries) + 1,
                "a board string has fewer entries than the board has points");

  // Read the whole board first, so that a fault in any entry leaves no half-built board.
  std::vector<PointData> points(static_cast<size_t>(n));
  int finalPoint = 0;
  for (int p = 1; p <= n; ++p) {
    const size_t i = static_cast<size_t>(p - 1);
    auto entry = [&](const std::vector<std::string>& list) -> const std::string* {
      return i < list.size() ? &list[i] : nullptr;
    };
    const std::string *st = entry(structure), *em = entry(eventsmove), *tm = entry(typemove),
                      *me = entry(eventsmedia), *pp = entry(pointpos), *sz = entry(zones),
                      *qt = entry(quiztype), *qr = entry(quizresult);
    if (!st || !em || !tm || !me || !pp || !sz || !qt || !qr)
      return fail(p, "a board string has fewer entries than the board has points");
    PointData& d = points[i];
    auto type = board::parseInt(*st);
    if (!type) return fail(p, "point type \"" + *st + "\" is not a number");
    d.type = *type;
    if (d.type == 9) finalPoint = p;
    auto to = board::parseInt(*em);
    if (!to) return fail(p, "move target \"" + *em + "\" is not a number");
    d.numberTo = *to;
    d.typemove = *tm;

    const auto pos = board::split(*pp, '|');
    auto px = board::parseFloat(pos[0]);
    auto py = pos.size() > 1 ? board::parseFloat(pos[1]) : std::nullopt;
    if (!px || !py) return fail(p, "position \"" + *pp + "\" is not two numbers");
    d.x = *px;
    d.y = *py;

    const auto media = board::split(*me, '|');
    if (media.size() < 11) return fail(p, "media entry has fewer than eleven fields");
    auto sp = board::parseInt(media[2]), rp = board::parseInt(media[3]),
         sr = board::parseInt(media[4]);
    if (!sp || !rp || !sr) return fail(p, "media timing is not a number");
    d.startPause = *sp;
    d.repeatPause = *rp;
    d.setRandom = *sr;
    for (int k = 0; k < 6; ++k) d.media[k] = media[static_cast<size_t>(5 + k)];

    sizezone = board::split(*sz, '|');
    auto zw = board::parseFloat(sizezone[0]);
    auto zh = sizezone.size() > 1 ? board::parseFloat(sizezone[1]) : std::nullopt;
    if (!zw || !zh) return fail(p, "touch zone \"" + *sz + "\" is not two numbers");
    d.w = *zw;
    d.h = *zh;

    d.quiztype = *qt;
    d.quizresult = *qr;

    // A carousel entry names its loop as "first|last"; anything else leaves it without one.
    if (d.type == 7 && i < carousel.size()) {
      const auto bounds = board::split(carousel[i], '|');
      if (bounds.size() >= 2) {
        auto c1 = board::parseInt(bounds[0]), c2 = board::parseInt(bounds[1]);
        if (c1 && c2) {
          d.carousel1 = *c1;
          d.carousel2 = *c2;
        }
      }
    }
  }
  if (finalPoint == 0) return fail(0, "the board has no final point");

  for (int p = 1; p <= n; ++p) {
    const PointData& d = points[static_cast<size_t>(p - 1)];
    eng::GameObject& obj = eng::instantiate(prefab, root);
    obj.setName("points_" + std::to_string(p));
    obj.transform().setLocalEulerAngles({0, 0, 0});
    obj.transform().setLocalPosition({d.x, d.y, 0});
    obj.transform().setLocalScale({d.w, d.h, 1});
    auto* pg = obj.getComponent<PointsGame>();
    if (!pg) pg = &obj.addComponent<PointsGame>();
    pg->myNumber = p;
    pg->myType = d.type;
    pg->myNumberTo = d.numberTo;
    pg->myTypemove = d.typemove;
    pg->startPause = d.startPause;
    pg->repeatPause = d.repeatPause;
    pg->setRandom = d.setRandom;
    pg->pics = d.media[0];
    pg->sounds = d.media[1];
    pg->mediaTypes = d.media[2];
    pg->mediaTime = d.media[3];
    pg->mediaText = d.media[4];
    pg->firstEnd = d.media[5];
    pg->quiztype = d.quiztype;
    pg->quizresult = d.quizresult;
    if (d.type == 7 && (d.carousel1 != 0 || d.carousel2 != 0)) {
      pg->carouselPoint_1 = d.carousel1;
      pg->carouselPoint_2 = d.carousel2;
    }
    Balance::generalList.push_back(&obj);
  }
  Balance::numpointsEnd = finalPoint;
  onLoadData = true;

  if (!Balance::onBluetooth)
    if (auto* logic = gameObject().getComponent<GameLogic>()) logic->onSetData();
  return true;
}
