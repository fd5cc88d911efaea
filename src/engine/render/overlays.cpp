#include <algorithm>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/world.h"

namespace eng {

namespace {
struct Overlay {
  int id;
  int order;
  OverlayFn draw;
};
std::vector<Overlay>& overlays() {
  static std::vector<Overlay> list;
  return list;
}
int nextId = 1;
}  // namespace

int addOverlay(int order, OverlayFn draw) {
  auto& l = overlays();
  const int id = nextId++;
  // Stable by order: an overlay added later with the same order draws above earlier ones.
  auto at = std::upper_bound(l.begin(), l.end(), order,
                             [](int o, const Overlay& x) { return o < x.order; });
  l.insert(at, Overlay{id, order, std::move(draw)});
  return id;
}

void removeOverlay(int id) {
  auto& l = overlays();
  l.erase(std::remove_if(l.begin(), l.end(), [id](const Overlay& o) { return o.id == id; }),
          l.end());
}

void renderOverlays(Renderer& r) {
  // An overlay may add or remove overlays while drawing (a canvas made or destroyed): walk a
  // copy of the ids and skip the ones that went away.
  std::vector<int> ids;
  for (const Overlay& o : overlays()) ids.push_back(o.id);
  for (int id : ids) {
    auto& l = overlays();
    auto it = std::find_if(l.begin(), l.end(), [id](const Overlay& o) { return o.id == id; });
    if (it == l.end()) continue;
    OverlayFn fn = it->draw;  // the list may reallocate during the call
    r.setClip(nullptr);
    if (fn) fn(r);
  }
  r.setClip(nullptr);
}

}  // namespace eng
