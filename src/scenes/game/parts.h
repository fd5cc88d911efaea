// The parts of the game scene "004_Game", each built by its own file here and assembled by
// scenes/game_scene.cpp. A part makes its objects with the names the components look for,
// wires the component fields set in the scene, and keeps its layout numbers in its file.
#pragma once

namespace eng {
class GameObject;
class Scene;
}  // namespace eng
class CanvasGame;
class CanvasQuiz;
class ZoomGame;

// die.cpp: the die under the scene root: the die root placed at a screen corner ("KubicRoot"
// with `KubicPosition`), its resting place and swipe end, the die with its inner model,
// animator and tracks, the shadow "kubicShadow", the die zone (tag "zonekubic") and the help
// arrow "helpKubic". Returns the die object (the one holding `MyKubic`).
eng::GameObject& buildKubic(eng::Scene& scene);

// panels.cpp: "CanvasGame" with its panels, labels and buttons.
CanvasGame& buildCanvasGame(eng::Scene& scene);

// zoom.cpp: ZoomGame on the board root ("GameGeneral") with its board picture, and the
// reset-zoom panel with its button.
ZoomGame& attachZoomGame(eng::GameObject& boardRoot, eng::GameObject* mapSprite);

// media_canvases.cpp: "CanvasMedia" (with the zoom camera and its picture layers),
// "CanvasInfo" and the title layer.
void buildMediaCanvases(eng::Scene& scene);

// narration.cpp: the narrator "Narrator" with its layer "CanvasNarration": the turn banner (big
// and small), the line for what just happened, the thrown value and the seat mark by the die.
void buildNarration(eng::Scene& scene);

// quiz_canvases.cpp: the question panel "CanvasQuizTxt" (text layer), the picture layer
// "CanvasQuizPic" and the result layer "CanvasQuizAnswer", with the answer button and picture
// tile templates. Returns the question panel.
CanvasQuiz& buildQuizCanvases(eng::Scene& scene);

// replay_bar.cpp: the bar of a watched game ("CanvasReplay"): hold, a turn back and forward,
// speed, and the turn shown.
void buildReplayBar(eng::Scene& scene);
