// Drawing between fixed steps.
//
// Fixed steps run at 50 a second under frames of any rate: at 60 frames a second one frame in
// six runs no step, so an object that only moves in fixed steps (by FixedUpdate or by its rigid
// body) would be drawn standing still for a frame and then jump. An object handed to Track is
// drawn, instead, between the poses (local position and rotation) it had at the end of its last
// two fixed steps, at the point the frame's time has reached between them: drawn motion lags
// the simulation by up to one step and advances by the same distance each frame for a body at
// constant speed, at 30, 60 or 144 frames a second alike.
//
// What it guarantees:
// - the simulation never sees a drawn pose: poses are put in place only while a frame is drawn
//   (ApplyDrawnPoses ... RestorePoses, done by the renderer) and put back before anything
//   else runs, so fixed-step results are the same with tracking or without;
// - an object moved outside fixed steps (placed in Update, say) is drawn where it is, not
//   interpolated, until its next two steps;
// - a destroyed or untracked object is forgotten; tracking costs nothing for objects not
//   tracked.
// Objects that move every frame by themselves (monsters walking in Update) need no tracking.
#pragma once

#include "engine/math.h"

namespace eng {
class GameObject;

namespace Interpolation {
// From now on `obj` is drawn between its last two fixed-step poses (its local ones: a tracked
// child of a tracked parent is drawn in its parent's drawn frame).
void Track(GameObject& obj);
void Untrack(GameObject& obj);
bool IsTracked(const GameObject& obj);
// How far the frame's time has reached into the current fixed step, 0..1 (the weight of the
// later pose).
float StepFraction();
// The object's world position as it is drawn this frame (its own position when neither it nor
// any parent is tracked).
Vec2 DrawnPosition(const GameObject& obj);
// For the renderer: puts every tracked object at its drawn pose, and back. Nested calls count.
void ApplyDrawnPoses();
void RestorePoses();
// The number of tracked objects (for tests and benchmarks).
int TrackedCount();
}  // namespace Interpolation

}  // namespace eng
