// The application's scenes on the headless backend: start-up, a stand-in for the catalogue
// that reads a shipped game and opens the menu, the menu and the game; taps by object path.
#pragma once

#include <string>

#include "content/game_load_listener.h"
#include "content/load_game_xml.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "scenes/game_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/menu_scene.h"
#include "state/scene_names.h"
#include "support/fixture.h"

namespace testing_support {

// Stands in for the catalogue: reads one shipped game, as choosing it there does, then opens
// the menu. Counts its visits.
class CatalogueStandIn : public eng::Component, public GameLoadListener {
 public:
  static inline int visits = 0;
  static inline std::string gameId = "Q73100001";
  static inline bool readOnArrival = true;
  void start() override {
    ++visits;
    if (readOnArrival) gameObject().getComponent<LoadGameXML>()->loadXMLResources(gameId);
  }
  void endLoadGame() override { eng::loadScene(scene::menu); }
  void failLoadGame(const std::string&) override {}
};

class AppMenuTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    CatalogueStandIn::visits = 0;
    CatalogueStandIn::readOnArrival = true;
    registerLoadingScene();
    registerMenuScene();
    registerGameScene();
    engine().scenes.registerScene(scene::select, [](eng::Scene& s) {
      auto& o = s.create("SelectLogic");
      o.addComponent<LoadGameXML>();
      o.addComponent<CatalogueStandIn>();
    });
  }

  std::string sceneName() { return engine().scenes.activeName(); }
  bool reach(const std::string& name, float limit = 10) {
    return runUntil([&] { return sceneName() == name; }, limit);
  }
  // An object by path: the first segment by name in the scene, the rest below it.
  eng::GameObject* at(const std::string& path) {
    const size_t slash = path.find('/');
    eng::GameObject* o = eng::find(path.substr(0, slash));
    if (o && slash != std::string::npos) o = o->child(path.substr(slash + 1));
    return o;
  }
  // A tap on the middle of an element, as a person's press and release.
  void tap(const std::string& path, eng::Vec2 fraction = {0.5f, 0.5f}) {
    eng::GameObject* o = at(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path << " is hidden";
    const eng::Rect r = o->getComponent<eng::ui::RectTransform>()->screenRect();
    headless.tap({r.x + r.w * fraction.x, r.y + r.h * fraction.y});
    step(3);
  }
  bool shown(const std::string& path) {
    eng::GameObject* o = at(path);
    return o && o->activeInHierarchy();
  }
  // Starts the application at the start-up scene and waits for the menu of the shipped game.
  void startToMenu() {
    eng::loadScene(scene::loading);
    ASSERT_TRUE(reach(scene::menu));
    runFor(0.7f);  // the seat panel shows the stored seats after 0.5 s
  }
};

}  // namespace testing_support
