// Parts shared by the application's scenes: the backdrop, the title outline, corner buttons,
// help panels, and the options panel with its help (built the same way in the menu and in the
// game's pause panel).
#pragma once

#include <functional>
#include <string>

#include "engine/ui/builders.h"

class CanvasOptions;
namespace eng::ui {
class Text;
}

namespace scenes {

// A picture of the packaged resources (an interface picture such as "ui/token"), read once
// per resource folder and shared by every scene built after: building a scene again looks at
// no file.
eng::TexturePtr picture(const std::string& path);

// A camera and the picture behind the interface of the start-up and menu scenes.
void buildBackdrop(eng::Scene& scene);
// The outline and glint of the application's titles.
void addTitleOutline(eng::ui::Text& label);

// A close button (a back arrow) in the top-left corner of a panel.
eng::ui::Button& backButton(eng::ui::Parent panel, std::function<void()> onClick);
// A help button ("?") in the top-right corner of a panel.
eng::ui::Button& helpButton(eng::ui::Parent panel, std::function<void()> onClick);

// An object "CanvasOptions" (always active, holding the CanvasOptions component) under
// `parent`, with the panel "canvasOptions" under it (hidden). `close` is bound to its back
// button, `openHelp` to its help button.
CanvasOptions& buildOptionsPanel(eng::ui::Parent parent, std::function<void()> close,
                                 std::function<void()> openHelp);
// The help on the options, "canvasOptionHelp" (hidden); `close` is bound to its button.
eng::GameObject& buildOptionsHelp(eng::ui::Parent parent, std::function<void()> close);
// A hidden help panel showing one long text under an optional title, with a close button.
eng::GameObject& buildHelpPanel(eng::ui::Parent parent, std::string name, std::string body,
                                std::function<void()> close, std::string title = {});

}  // namespace scenes
