#include "scenes/game_scene.h"

#include <filesystem>
#include <memory>
#include <string>

#include "assist/access_options.h"
#include "assist/seat_mark.h"
#include "board/control.h"
#include "board/fishka.h"
#include "board/game_logic.h"
#include "board/my_ai.h"
#include "board/my_kubic.h"
#include "board/points_game.h"
#include "board/set_resources.h"
#include "engine/core/engine.h"
#include "engine/core/physics.h"
#include "engine/render/components.h"
#include "engine/ui/builders.h"
#include "frontend/canvas_game.h"
#include "frontend/canvas_options.h"
#include "frontend/canvas_two_pg.h"
#include "frontend/keyboard_play.h"
#include "frontend/sound_manager.h"
#include "frontend/zoom_game.h"
#include "media/canvas_media.h"
#include "scenes/game/parts.h"
#include "scenes/panels.h"
#include "scenes/service_panels.h"
#include "session/kept_game.h"
#include "session/watch.h"
#include "state/balance.h"
#include "state/build_cache.h"
#include "state/scene_names.h"

namespace {

namespace ui = eng::ui;

// Layout of the scene in one place. World units: 100 picture pixels per unit.
constexpr float kCameraSize = 5.4f;  // half the view height: 1080 reference pixels
constexpr float kCameraZ = -10.0f;
constexpr float kBackgroundZ = 4.0f;
constexpr float kShadowZ = 0.2f;
constexpr float kTokenZ = -0.1f;
constexpr float kPointRingPpu = 160.0f;  // the 128 px ring drawn 0.8 units wide
constexpr float kTokenPpu = 213.0f;      // the 128 px token drawn 0.6 units wide
constexpr float kTrailPpu = 100.0f;
constexpr float kSurroundPpu = 0.1f;  // the 4 px surround drawn 40 units wide
constexpr int kPointOrder = 1;
constexpr int kSeatMarkFont = 34;  // the seat's number on its token
constexpr int kSeatMarkOrder = 4;
constexpr int kBoardOrder = -10;
constexpr int kShadowOrder = -11;
constexpr int kBackgroundOrder = -20;

// Pictures of the board objects, read once per scene: templates are copied many times.
struct Pictures {
  eng::TexturePtr ring = eng::resources().texture("ui/point_ring");
  eng::TexturePtr token = eng::resources().texture("ui/token");
  eng::TexturePtr trailPoint = eng::resources().texture("ui/trail_point");
  eng::TexturePtr trailArrow = eng::resources().texture("ui/trail_arrow");
  // A calm, even surround: the board's edge shows it when zoomed, and nothing in it looks
  // like a token or a die.
  eng::TexturePtr background = [] {
    auto t = std::make_shared<eng::Texture>(4, 4);
    t->fill(52, 60, 74, 255);
    t->name = "game surround";
    return t;
  }();
  eng::TexturePtr shadow = eng::resources().texture("ui/shadow");
};

eng::SpriteRenderer& sprite(eng::GameObject& o, const eng::TexturePtr& picture, float ppu,
                            int order) {
  auto& s = o.addComponent<eng::SpriteRenderer>();
  s.sprite = picture;
  s.pixelsPerUnit = ppu;
  s.sortingOrder = order;
  return s;
}

// A board point: an invisible touch zone one unit square (scaled by its "sizezone"), with a
// ring and a number label for authors who switch them on.
eng::Template pointTemplate(std::shared_ptr<const Pictures> pics) {
  return [pics](eng::Scene& scene, eng::GameObject* parent) -> eng::GameObject& {
    auto& point = scene.create("point", parent);
    point.setTag("points");
    sprite(point, pics->ring, kPointRingPpu, kPointOrder);
    point.addComponent<eng::BoxCollider>().size = {1, 1, 0.2f};
    auto& circle = scene.create("circle", &point);
    sprite(circle, pics->ring, kPointRingPpu, kPointOrder);
    auto& number = scene.create("number", &point);
    number.transform().setLocalPosition({0, 0, -0.01f});
    number.addComponent<eng::TextMesh>().fontSize = 32;
    auto& pg = point.addComponent<PointsGame>();
    pg.circle = &circle;
    pg.number = &number;
    return point;
  };
}

eng::Template trailMark(const char* name, eng::TexturePtr picture) {
  return [name, picture](eng::Scene& scene, eng::GameObject* parent) -> eng::GameObject& {
    auto& mark = scene.create(name, parent);
    mark.transform().setLocalPosition({0, 0, -0.02f});
    sprite(mark, picture, kTrailPpu, 2);
    return mark;
  };
}

eng::Template tokenTemplate(std::shared_ptr<const Pictures> pics) {
  return [pics](eng::Scene& scene, eng::GameObject* parent) -> eng::GameObject& {
    auto& token = scene.create("fishka", parent);
    token.transform().setLocalPosition({0, 0, kTokenZ});
    sprite(token, pics->token, kTokenPpu, 2);
    auto& f = token.addComponent<Fishka>();
    auto& mark = scene.create("seatMark", &token);
    mark.transform().setLocalPosition({0, 0, -0.01f});
    auto& number = mark.addComponent<eng::TextMesh>();
    number.fontSize = kSeatMarkFont;
    number.sortingOrder = kSeatMarkOrder;
    mark.addComponent<SeatMark>();
    f.pointPrefab = trailMark("trailPoint", pics->trailPoint);
    f.arrowPrefab = trailMark("trailArrow", pics->trailArrow);
    return token;
  };
}

// The two-token panel of Modern play: one button that switches the token to move; the hint
// of the token that moves shows which one it is.
eng::GameObject& twoTokenPanel(eng::Scene& scene, GameLogic& logic) {
  ui::Canvas& canvas = ui::makeCanvas(scene, "CanvasTwoPg", 20);
  auto& two = canvas.gameObject().addComponent<CanvasTwoPg>();
  two.gamelogic = &logic;
  eng::GameObject& panel = ui::makeRect(canvas.gameObject(), "сanvasTwoPg", ui::Place::fill());
  two.panel = &panel;
  logic.сanvasTwoPgButton = &ui::makeButton(
      panel, "changePg", "1 \u21C4 2",
      ui::Place::at(ui::anchor::BottomRight, {-40, 300}, {360, 120}), [&two] { two.changePg(); });
  panel.setActive(false);
  return panel;
}

// What the scene's objects are made from besides the objects themselves: the resources, the
// language of its texts, the game, whether a game is watched (its replay bar) and the reading
// options (the die's size, the size of text). A scene built from the same may be entered
// again as it was built.
struct MadeFrom {
  std::string root, prefix, game;
  bool watching = false, largeDie = false, largeText = false, turnLines = false;
  bool operator==(const MadeFrom&) const = default;
};
MadeFrom madeFromNow() {
  const assist::AccessOptions& a = assist::options();
  return {eng::resources().root().string(),
          Balance::prefix,
          Balance::gameID,
          session::watching(),
          a.largeDie,
          a.largeText,
          a.turnLines};
}
MadeFrom builtFrom;

// A game scene already made: what building it does besides making its objects.
void gameSceneEntered() {
  // A game the menu started is kept in the data folder as it is played.
  if (!session::claimGameScene() && !GameLogic::turnObserver) session::keepStartedGame();
}

bool reenterGameScene() {
  if (madeFromNow() != builtFrom) return false;
  ensureSoundManager();
  gameSceneEntered();
  return true;
}

}  // namespace

void buildGameScene(eng::Scene& scene) {
  builtFrom = madeFromNow();
  ensureSoundManager();
  // The pictures stay decoded from one game to the next while the resources stay the same.
  std::shared_ptr<const Pictures> pics = state::BuildCache::get<Pictures>(
      "game scene pictures", eng::resources().root().string(), [] { return Pictures{}; });

  auto& cameraObj = scene.create("Main Camera");
  cameraObj.transform().setPosition({0, 0, kCameraZ});
  cameraObj.addComponent<eng::Camera>().orthographicSize = kCameraSize;

  auto& fon = scene.create("GameFon");
  fon.transform().setPosition({0, 0, kBackgroundZ});
  fon.transform().setLocalScale({1.25f, 1.25f, 1});
  sprite(fon, pics->background, kSurroundPpu, kBackgroundOrder);

  // The board root: zoom and pan move and scale it.
  auto& general = scene.create("GameGeneral");
  auto& mapObj = scene.create("mapSprite", &general);
  auto& mapSprite = mapObj.addComponent<eng::SpriteRenderer>();
  mapSprite.sortingOrder = kBoardOrder;
  auto& shadowObj = scene.create("MapShadow", &general);
  shadowObj.transform().setLocalPosition({0.15f, -0.15f, kShadowZ});
  auto& shadow = sprite(shadowObj, pics->shadow, 100, kShadowOrder);
  shadow.color = {0, 0, 0, 170};
  // The opaque board hides what lies under it: the shadow and the background are drawn only
  // around it (nothing between them and the board reaches under it).
  shadow.coveredBy = &mapSprite;
  fon.getComponent<eng::SpriteRenderer>()->coveredBy = &mapSprite;
  auto& points = scene.create("points", &general);
  auto& fishkaRoot = scene.create("fishkaRoot", &general);

  // The logic object carries the board builder, the turn controller, the computer player
  // and the board input.
  auto& logicObj = scene.create("GameLogic");
  auto& board = logicObj.addComponent<SetResources>();
  board.gameMap = &general;
  board.prefab = pointTemplate(pics);
  board.root = &points;
  board.mapSprite = &mapSprite;
  board.shadowMask = &shadow;
  auto& logic = logicObj.addComponent<GameLogic>();
  logic.fishkaPrefab = tokenTemplate(pics);
  logic.fishkaRoot = &fishkaRoot;
  logicObj.addComponent<MyAI>().gameLogic = &logic;
  logicObj.addComponent<Control>().gameLogic = &logic;
  logicObj.addComponent<KeyboardPlay>().gameLogic = &logic;

  ZoomGame& zoom = attachZoomGame(general, &mapObj);
  zoom.gameLogic = &logic;
  logic.gameGeneral = &zoom;

  eng::GameObject& die = buildKubic(scene);
  logic.myKubic = die.getComponent<MyKubic>();
  if (logic.myKubic) logic.myKubic->gameLogic = &logic;

  buildMediaCanvases(scene);
  CanvasGame& panels = buildCanvasGame(scene);
  buildRatingPanel(panels);
  buildSendBugs(panels);
  // The options and their help, opened from the pause panel; closing them goes back there.
  panels.canvasOption =
      scenes::buildOptionsPanel(
          panels, [&panels] { panels.setPause(); }, [&panels] { panels.setOptionHelp(); })
          .panel;
  panels.canvasOptionHelp = &scenes::buildOptionsHelp(panels, [&panels] { panels.setOption(); });
  panels.fillSlots();
  logic.сanvasLoad = panels.canvasLoad;
  if (panels.canvasLoad)
    if (eng::GameObject* label = panels.canvasLoad->child("text"))
      logic.loadMessage = label->getComponent<ui::Text>();

  logic.сanvasTwoPg = &twoTokenPanel(scene, logic);

  // Quiz layers: question, pictures, result.
  buildQuizCanvases(scene);
  buildNarration(scene);

  // The seat label of network play; hidden outside it.
  ui::Canvas& labelCanvas = ui::makeCanvas(scene, "CanvasLabelPlayer", 15);
  ui::makeLabel(labelCanvas.gameObject(), "LabelPlayer", "", 44, ui::Place::top(80, 20));

  if (session::watching()) buildReplayBar(scene);
  gameSceneEntered();
}

void registerGameScene() {
  // One game after another (the headless games of one process) enters the scene as it was
  // built: every object and component as the build left it, started again.
  eng::scenes().registerScene(scene::game, buildGameScene, reenterGameScene);
}
