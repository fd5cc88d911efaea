/*
 * Computes the eight copy offsets: four diagonals at m and four axis points at 1.5 m, so m = 2
 * gives 2 and 3.
 */
#include "frontend/custom_outline.h"

std::array<eng::Vec2, 8> CustomOutline::offsets(float m) {
  return {{{m, m},
           {m, -m},
           {-m, m},
           {-m, -m},
           {0, 1.5f * m},
           {1.5f * m, 0},
           {-1.5f * m, 0},
           {0, -1.5f * m}}};
}

eng::Vec2 CustomOutline::copyOffset(int i) const {
  return offsets(m_size)[size_t(i & 7)];
}

void CustomOutline::ModifyMesh() {
  glintCorners = glintCornersFor(glintVertex, glintWidth);
}
