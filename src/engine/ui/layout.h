// Anchored layout, in the manner of a canvas scaler matching the reference resolution (1080x1920) to a
// logical screen of any shape (render/screen_fit.h). The reference frame sits centred in the logical
// screen. An element's growth D is how much larger its parent is than authored: the logical screen minus
// the reference for a root element, its nearest UI ancestor's growth otherwise. On an axis where
// anchorMin == anchorMax the element keeps its size and its centre moves by (min - 0.5) * D; where
// min < max it grows by (max - min) * D and its centre moves by ((min + max) / 2 - 0.5) * D.
// A UI ancestor is an object with a UIElement (its first one leads) or, failing that, a UICanvas.
#pragma once

#include "engine/base/math.h"

namespace sluice {

class GameObject;
class Engine;

// Where reference pixel (0, 0) lies in the logical screen.
Vec2 ReferenceOrigin(const Engine& engine);
// A point of the reference frame in logical screen pixels, and back: to put a root UI object over a
// screen point (such as a camera's WorldToScreenPoint), set its position to ScreenToReference(point).
Vec2 ReferenceToScreen(const Engine& engine, Vec2 reference);
Vec2 ScreenToReference(const Engine& engine, Vec2 screen);
// Where an object stands on the logical screen: its UI element's centre, else its position as a reference point.
Vec2 ScreenCentre(const GameObject& object);

// The logical-screen rectangle of a `size` element on `object` with these anchors.
Rect AnchoredRect(const GameObject& object, Vec2 size, Vec2 anchorMin, Vec2 anchorMax);

}  // namespace sluice
