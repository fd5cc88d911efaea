// Building a board from the board strings of a game, the entries of each point included
// (type, move target, position, media fields with their timings, touch zone, carousel loop).
// The input is ten lines: the point count, then structure, eventsmove, typemove,
// eventsmedia, pointpos, sizezone, quiztype, quizresult and carousel.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/points_game.h"
#include "board/set_resources.h"
#include "content/xml_text.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/physics.h"
#include "state/balance.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::toStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto lines = content::split(text, '\n');
  lines.resize(10);

  eng::Engine::reset();
  Balance::resetForTests();
  // The count is read as the game document reads it, any integer included.
  Balance::numpoints = content::parseInt(lines[0]).value_or(0);
  std::string* fields[] = {&Balance::structure,   &Balance::eventsmove, &Balance::typemove,
                           &Balance::eventsmedia, &Balance::pointpos,   &Balance::sizezone,
                           &Balance::quiztype,    &Balance::quizresult, &Balance::carousel};
  for (size_t i = 0; i < 9; ++i) *fields[i] = lines[i + 1];

  eng::Scene& scene = eng::Engine::get().scene();
  auto& logic = scene.create("GameLogic");
  auto& root = scene.create("points");
  auto& builder = logic.addComponent<SetResources>();
  builder.root = &root;
  builder.prefab = [](eng::Scene& s, eng::GameObject* parent) -> eng::GameObject& {
    auto& p = s.create("point", parent);
    p.setTag("points");
    p.addComponent<eng::BoxCollider>();
    p.addComponent<PointsGame>();
    return p;
  };
  builder.createPoints();
  return 0;
}
