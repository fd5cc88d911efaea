/*
 * Disables its canvas at start and forwards text to the label when one is set.
 */
#include "media/canvas_text.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

void CanvasText::start() {
  if (auto* canvas = gameObject().getComponent<eng::ui::Canvas>()) canvas->setEnabled(false);
}

void CanvasText::setText(const std::string& str) {
  if (myText) myText->setText(str);
}
