// The outline of the application's titles: eight copies of the label in the effect colour,
// offset around it, with the label itself drawn last, and an optional glint on the same
// corner of every character.
#pragma once

#include <array>

#include "engine/ui/graphic.h"

class CustomOutline : public eng::ui::Outline {
 public:
  float m_size = 2;  // outline distance, reference units
  int glintVertex = 0;
  int glintWidth = 1;
  // glintEffect and glintColor come from the outline; effectColor and enabled() from the
  // shadow.

  // Offsets of the eight copies, in drawing order, for a distance m.
  static std::array<eng::Vec2, 8> offsets(float m);

  bool isOutline() const override { return false; }
  int copyCount() const override { return 8; }
  eng::Vec2 copyOffset(int i) const override;
  float outlineSize() const override { return 1.5f * m_size; }
  void start() override { ModifyMesh(); }
  // Applies the glint settings; call again after changing glintVertex or glintWidth.
  void ModifyMesh();
};
