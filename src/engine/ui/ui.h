// Screen-space UI: elements positioned in logical pixels (1080x1920, y down) by their transform,
// images, text labels and buttons. A UI object's transform position is the centre of its rectangle.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"

namespace sluice {

class UIElement : public Component {
 public:
  Vec2 size{100, 100};
  bool raycastTarget = true;  // takes part in hit tests (buttons, blocking panels)
  int sortingOrder = 0;       // within one canvas, later in the hierarchy draws on top

  Rect ScreenRect() const;
  bool IsScreenSpace() const override { return true; }
  int SortingOrder() const override;
  void Deserialize(FieldReader& reader) override;
};

// Groups UI under one draw order and fades it as a whole.
class UICanvas : public Component {
 public:
  int sortingOrder = 0;
  float planeDistance = 100;  // distance from the UI camera: with equal sort orders the nearer draws in front
  float alpha = 1.0f;  // the transparency group: multiplies every element below
  bool blocksRaycasts = true;
  void Deserialize(FieldReader& reader) override;
};

// A transparency group: fades a subtree as a whole and can take it out of input, without being a canvas
// of its own (its elements keep their canvas's draw order).
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  void Deserialize(FieldReader& reader) override;
};

// The input receiver of a canvas: while it is disabled nothing under that canvas takes the pointer,
// though everything stays visible.
class GraphicRaycaster : public Component {};

class UIImage : public UIElement {
 public:
  enum class FillMethod { None, Horizontal, Vertical };
  Color color{1, 1, 1, 1};
  float cornerRadius = 0;
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;
  bool gradient = false;
  Color colorBottom{1, 1, 1, 1};
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;  // 0..1 of the rectangle shown, from the left (or the bottom)

  bool IsRenderer() const override { return true; }
  void Draw(DrawContext& context) override;
  void Deserialize(FieldReader& reader) override;
};

class UIText : public UIElement {
 public:
  UIText() { raycastTarget = false; }  // a label lets taps through to the button under it
  std::string text;
  float fontSize = 56;
  Color color{1, 1, 1, 1};
  bool bold = true;
  int align = 1;  // 0 left, 1 centre, 2 right
  Color shadowColor{0, 0, 0, 0};

  bool IsRenderer() const override { return true; }
  void Draw(DrawContext& context) override;
  void Deserialize(FieldReader& reader) override;
};

// Taps: a press and a release both inside the button, with the button top-most at the release point.
class UIButton : public UIElement {
 public:
  bool interactable = true;
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Click();  // runs the listeners as a tap would

  void Update() override;
  void Deserialize(FieldReader& reader) override;

 private:
  std::vector<std::function<void()>> listeners_;
  bool pressedInside_ = false;
};

// Combined alpha of an element (product of every UICanvas and CanvasGroup above it).
float CanvasAlpha(const GameObject& object);
// False when a CanvasGroup above the element takes its subtree out of input.
bool GroupsAcceptInput(const GameObject& object);
const UICanvas* CanvasOf(const GameObject& object);

}  // namespace sluice
