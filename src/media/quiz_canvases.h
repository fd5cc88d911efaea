// Builds the quiz layers of the game scene: the question panel "CanvasQuizTxt" (text layer),
// the picture layer "CanvasQuizPic" and the result layer "CanvasQuizAnswer", with the answer
// button and picture tile templates. Returns the question panel.
#pragma once

namespace eng {
class Scene;
}
class CanvasQuiz;

CanvasQuiz& buildQuizCanvases(eng::Scene& scene);
