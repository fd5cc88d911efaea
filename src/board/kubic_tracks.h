// The die's animator states, made by code: the waiting pose "ntrack_000" and the 40 throws
// "napr_00d_00v". A throw travels from the resting place along its direction class, tumbles,
// bounces in height (towards the camera, so the die grows and shrinks) and comes to rest at
// the resting height showing face arrWinAnim[d][v] towards the camera when the inner model
// is unturned. Every throw ends with the event "endAnimation" and marks each bounce with
// "soundKubic".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/math.h"

namespace kubic_tracks {

inline constexpr int kClasses = 5;
inline constexpr int kVariants = 8;

// Outward normal of a face (1..6) of the inner model: 1 +z, 6 -z, 2 +x, 5 -x, 3 -y, 4 +y.
eng::Vec3 faceNormal(int face);
// The face of the model whose normal, turned by the Euler angles, faces the camera (-z).
int faceTowardsCamera(eng::Vec3 eulerDegrees);
// Euler angles (quarter turns) that turn `face` towards the camera; `turn` 0..3 picks one of
// the four such orientations (they differ by a quarter turn about the view axis).
eng::Vec3 restEuler(int face, int turn);
// The waiting pose: the die tilted so three faces show.
eng::Vec3 waitingEuler();

// Local unit direction in x/y of a throw of class d from a die in the lower right corner
// (towards the upper left; steeper for lower classes).
eng::Vec2 throwDirection(int d, int v);

// The 41 states for a die resting at local position `rest` (the resting place's local
// position in the die's parent). winFace(d, v) is the face throw (d, v) ends on and
// name(d, v) its state name.
std::vector<std::shared_ptr<const eng::AnimationClip>> makeClips(
    eng::Vec3 rest, const std::function<int(int, int)>& winFace,
    const std::function<std::string(int, int)>& name);

}  // namespace kubic_tracks
