// The scene "demo_ui": every widget of the toolkit on one screen, Latin and Cyrillic text with
// markup, an outlined label.
#pragma once

namespace eng::ui {

void registerUiDemo();

}  // namespace eng::ui
