#include "board/set_resources.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include "board/board_reader.h"
#include "board/board_strings.h"
#include "board/game_logic.h"
#include "board/points_game.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/components.h"
#include "state/balance.h"
#include "state/build_cache.h"

namespace {

// The shortest text that reads back as `v`, the same in every locale.
std::string shortest(float v) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

struct ReadBoard {
  std::optional<board::BoardFault> fault;
  board::BoardDescription board;
  // Each point's zone width and height as text, index 0 for point 1.
  std::vector<std::array<std::string, 2>> zones;
};

// The board of the store's strings, read again only when they change: every game of a session
// plays the same board.
std::shared_ptr<const ReadBoard> readStoreBoard() {
  const board::BoardStrings s = board::BoardStrings::fromStore();
  std::string madeFrom = std::to_string(s.numpoints);
  for (const std::string* part :
       {&s.structure, &s.eventsmove, &s.typemove, &s.eventsmedia, &s.pointpos, &s.sizezone,
        &s.quiztype, &s.quizresult, &s.carousel}) {
    // Each part after its length, so no two sets of strings read the same.
    madeFrom += ' ';
    madeFrom += std::to_string(part->size());
    madeFrom += ':';
    madeFrom += *part;
  }
  return state::BuildCache::get<ReadBoard>("board", madeFrom, [&s] {
    ReadBoard r;
    r.fault = board::readBoard(s, r.board);
    if (!r.fault)
      for (int p = 1; p <= r.board.size(); ++p)
        r.zones.push_back({shortest(r.board.point(p).w), shortest(r.board.point(p).h)});
    return r;
  });
}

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

bool SetResources::createPoints() {
  onLoadData = false;
  loadError.clear();
  Balance::generalList.clear();
  Balance::generalList.push_back(nullptr);

  // Read the whole board first, so that a fault in any entry leaves no half-built board.
  const std::shared_ptr<const ReadBoard> read = readStoreBoard();
  const board::BoardDescription& described = read->board;
  if (const auto& fault = read->fault) {
    loadError = fault->message();
    eng::log("board refused: " + loadError);
    Balance::generalList.resize(1);
    if (auto* logic = gameObject().getComponent<GameLogic>()) logic->boardRefused(loadError);
    return false;
  }

  const int n = described.size();
  const int finalPoint = described.finalPoint;
  for (int p = 1; p <= n; ++p) {
    const board::PointDescription& d = described.point(p);
    sizezone.resize(2);
    sizezone[0] = read->zones[size_t(p - 1)][0];
    sizezone[1] = read->zones[size_t(p - 1)][1];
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
