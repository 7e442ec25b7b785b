// The base of every screen-space UI element: a rectangle centred on its transform's position (reference
// pixels, y down), stretched and moved by its anchors as the screen's shape departs from the reference
// (see layout.h), drawn in canvas order and hit by the pointer (see pointer_router.h).
#pragma once

#include "engine/scene/game_object.h"

namespace sluice {

class UIElement : public Component {
 public:
  Vec2 size{100, 100};         // reference pixels, before anchors stretch it
  Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent rectangle; min < max on an axis stretches it
  Vec2 anchorMax{0.5f, 0.5f};
  bool raycastTarget = true;  // takes pointer hits (and so hides them from whatever lies below)
  int sortingOrder = 0;       // within one canvas; equal orders draw in hierarchy order

  // The final rectangle in logical screen pixels, after anchors and the transforms' scale.
  Rect ScreenRect() const;

  // Pointer callbacks, from the pointer router: down on a press that lands on this element, up on that
  // press's release (wherever it happens), click on a release over the same element.
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerClick() {}
  // True for an element that also takes presses landing on elements below it in the hierarchy
  // (a button with an icon and a label inside).
  virtual bool HandlesPointerEvents() const { return false; }

  bool IsScreenSpace() const override { return true; }
  int SortingOrder() const override { return sortingOrder; }
  void Deserialize(FieldReader& reader) override;
};

}  // namespace sluice
