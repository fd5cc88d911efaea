#include <charconv>
#include <string>

#include "assist/access_options.h"
#include "board/game_logic.h"
#include "board/kubic_position.h"
#include "board/kubic_tracks.h"
#include "board/my_kubic.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/physics.h"
#include "engine/render/components.h"
#include "engine/ui/builders.h"
#include "engine/ui/graphic.h"
#include "scenes/game/parts.h"
#include "scenes/panels.h"
#include "state/balance.h"
#include "state/build_cache.h"

namespace {

std::shared_ptr<const eng::AnimationClip> arrowClip(const char* name, bool moving, eng::Vec3 at) {
  auto clip = std::make_shared<eng::AnimationClip>();
  clip->name = name;
  if (moving) {
    // The arrow bobs towards the die.
    clip->length = 1;
    clip->loop = true;
    clip->position.keys = {{0, at}, {0.5f, at + eng::Vec3{0, -0.35f, 0}}, {1, at}};
    clip->scale.keys = {{0, {1, 1, 1}}};
  } else {
    clip->length = 0;
    clip->position.keys = {{0, at}};
    clip->scale.keys = {{0, {0, 0, 0}}};
  }
  return clip;
}

// The die's states depend only on its resting place and the fixed tables: made once, shared
// by every game scene.
using KubicClips = std::vector<std::shared_ptr<const eng::AnimationClip>>;
std::shared_ptr<const KubicClips> kubicClips(eng::Vec3 rest) {
  std::string madeFrom;
  for (float c : {rest.x, rest.y, rest.z}) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, c);
    madeFrom.append(buf, r.ptr).push_back(' ');
  }
  return state::BuildCache::get<KubicClips>("die tracks", madeFrom, [rest] {
    return kubic_tracks::makeClips(
        rest,
        [](int d, int v) {
          return Balance::arrWinAnim[static_cast<size_t>(d)][static_cast<size_t>(v)];
        },
        [](int d, int v) {
          return Balance::arrNameAnim[static_cast<size_t>(d)][static_cast<size_t>(v)];
        });
  });
}

// A face in a seat's colour that reads at every size: white pips and a light rim on the
// coloured face, made from the grey face picture (white face, dark pips, grey rim).
void paintSeatFace(const eng::Texture& base, eng::Color c, eng::Texture& face) {
  auto& out = face.pixels();
  for (int y = 0; y < base.height(); ++y)
    for (int x = 0; x < base.width(); ++x) {
      const std::uint8_t* in = base.at(x, y);
      std::uint8_t* o = &out[(size_t(y) * size_t(base.width()) + size_t(x)) * 4];
      const int grey = in[0];
      if (grey < 128 || (grey > 150 && grey < 235)) {
        const std::uint8_t light = grey < 128 ? 255 : 235;
        o[0] = o[1] = o[2] = light;
      } else {
        o[0] = std::uint8_t(c.r * grey / 255);
        o[1] = std::uint8_t(c.g * grey / 255);
        o[2] = std::uint8_t(c.b * grey / 255);
      }
      o[3] = in[3];
    }
}

// Made when first drawn: headless play never draws the die.
eng::TexturePtr seatFace(const eng::TexturePtr& basePicture, eng::Color c) {
  auto face = eng::Texture::deferred(
      basePicture->width(), basePicture->height(),
      [basePicture, c](eng::Texture& f) { paintSeatFace(*basePicture, c, f); });
  face->name = basePicture->name + " seat";
  return face;
}

using SeatFaces = std::array<std::array<eng::TexturePtr, 6>, 5>;
std::shared_ptr<const SeatFaces> seatFaces() {
  return state::BuildCache::get<SeatFaces>("die seat faces", eng::resources().root().string(), [] {
    SeatFaces faces;
    for (int f = 0; f < 6; ++f) {
      eng::TexturePtr base = scenes::picture("ui/kubic_" + std::to_string(f + 1));
      if (!base) continue;
      for (size_t seat = 0; seat < faces.size(); ++seat)
        faces[seat][size_t(f)] = seatFace(base, Balance::myColorKubic[seat]);
    }
    return faces;
  });
}

}  // namespace

eng::GameObject& buildKubic(eng::Scene& scene) {
  // Screen anchor of the die: the lower right corner, clear of the panels' buttons.
  auto& canvas = eng::ui::makeCanvas(scene, "CanvasKubic", -10);
  // The large die is drawn twice as large, as far again from the corner.
  const float dieScale = assist::options().largeDie ? 2.0f : 1.0f;
  auto& anchor = eng::ui::makeRect(
      canvas.gameObject(), "kubicAnchor",
      eng::ui::Place::at(eng::ui::anchor::BottomRight, {-190 * dieScale, 190 * dieScale}, {2, 2}));

  // The root sits at the resting height in front of the board; everything of the die is laid
  // out around it. KubicPosition moves it under the anchor when the scene starts.
  auto& root = scene.create("KubicRoot");
  root.transform().setPosition({6.5f, -3, -0.5f});
  root.addComponent<KubicPosition>().anchorPoint = &anchor;
  root.transform().setLocalScale({dieScale, dieScale, dieScale});

  auto& pointStart = scene.create("pointStart", &root);
  auto& pointTouch = scene.create("pointTouch", &root);

  auto& shadow = scene.create("kubicShadow", &root);
  shadow.transform().setLocalPosition({0.12f, -0.12f, 0.45f});
  shadow.transform().setLocalScale({0.55f, 0.55f, 1});
  auto& shadowSprite = shadow.addComponent<eng::SpriteRenderer>();
  shadowSprite.sprite = scenes::picture("ui/shadow");
  shadowSprite.color = {0, 0, 0, 150};
  shadowSprite.sortingOrder = 90;

  auto& die = scene.create("kubic", &root);
  auto& model = scene.create("transfKubik", &die);
  auto& mesh = model.addComponent<eng::DieMesh>();
  for (int f = 0; f < 6; ++f)
    mesh.faces[static_cast<size_t>(f)] = scenes::picture("ui/kubic_" + std::to_string(f + 1));
  mesh.size = 0.9f;

  auto& anim = die.addComponent<eng::Animator>();
  const auto clips = kubicClips(pointStart.transform().localPosition());
  for (auto& clip : *clips) anim.addClip(clip);

  auto& kubic = die.addComponent<MyKubic>();
  kubic.pointStart = &pointStart;
  kubic.pointTouch = &pointTouch;
  kubic.transfKubik = &model;
  kubic.kubicShadow = &shadow;
  kubic.animator = &anim;
  kubic.seatFaces = seatFaces();
  if (auto* logic = scene.findLocal("GameLogic"))
    kubic.gameLogic = logic->getComponent<GameLogic>();

  // Where a throw starts.
  auto& zone = scene.create("zoneKubic", &root);
  zone.setTag("zonekubic");
  zone.transform().setLocalPosition({0, 0, -0.2f});
  zone.addComponent<eng::BoxCollider>().size = {2.2f, 2.2f, 0.2f};

  // Behind everything: catches the release of a swipe wherever it ends.
  auto& table = scene.create("kubicTable");
  table.setTag("stol");
  table.transform().setPosition({0, 0, 5});
  table.addComponent<eng::BoxCollider>().size = {1000, 1000, 0.1f};

  // The help arrow above the die, shown until the first throw by a person.
  auto& help = scene.create("helpKubic", &root);
  auto& arrow = scene.create("strelka", &help);
  arrow.transform().setLocalEulerAngles({0, 0, 180});
  auto& arrowSprite = arrow.addComponent<eng::SpriteRenderer>();
  arrowSprite.sprite = scenes::picture("ui/trail_arrow");
  arrowSprite.color = {255, 220, 0, 255};
  arrowSprite.sortingOrder = 110;
  auto& helpAnim = help.addComponent<eng::Animator>();
  const eng::Vec3 above{0, 1.35f, -0.3f};
  helpAnim.addClip(arrowClip("startStrelka", true, above));
  helpAnim.addClip(arrowClip("stopStrelka", false, above));
  helpAnim.addTransition({"*", "stopStrelka", "onStart", true});
  helpAnim.play("startStrelka");

  return die;
}
