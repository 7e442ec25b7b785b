/*
 * Gathers the scene's drawing components into one sorted list, then either draws the renderers
 * into a DrawList or hands back the screen-space components undrawn. BuildFrame and ScreenItems
 * both go through Collect, which walks the hierarchy with Visit and sorts what it finds. That list
 * belongs to the thread and is refilled by the next Collect, so nothing called while looping over
 * it may start another one.
 */
#include "engine/render/render_pass.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"

namespace sluice {
namespace {

// Sort keys are copied here once, so comparisons make no virtual calls. The component pointer is
// borrowed and holds only while the scene keeps the component.
struct Item {
  Component* component;
  bool screen;
  int canvasOrder;      // screen items: the nearest canvas's sorting order
  float planeDistance;  // screen items: the nearest canvas's; farther draws first
  int order;
  int index;  // depth-first hierarchy position
};

// Returning before the child loop drops the whole subtree of an inactive or dying object. `index`
// is shared by the entire walk, so parents number before their children.
void Visit(GameObject& o, std::vector<Item>& items, int& index) {
  if (!o.activeSelf() || o.isDestroying()) return;
  const UICanvas* canvas = nullptr;
  bool canvasLooked = false;
  for (auto& c : o.components()) {
    if (!c->enabled() || !(c->IsRenderer() || c->IsScreenSpace())) continue;
    Item item{c.get(), c->IsScreenSpace(), 0, 0, c->SortingOrder(), index++};
    if (item.screen) {
      // The separate flag remembers a lookup that found nothing, so an object with several screen
      // items searches once. Without a canvas both keys stay 0.
      if (!canvasLooked) canvas = CanvasOf(o), canvasLooked = true;
      if (canvas) item.canvasOrder = canvas->sortingOrder, item.planeDistance = canvas->planeDistance;
    }
    items.push_back(item);
  }
  for (Transform* child : o.transform().children()) Visit(child->gameObject(), items, index);
}

// The frame's items in a list kept across frames, so collecting them allocates nothing once it has grown.
const std::vector<Item>& Collect(Engine& engine) {
  thread_local std::vector<Item> items;
  items.clear();
  int index = 0;
  for (auto& o : engine.objects())
    if (!o->transform().parent()) Visit(*o, items, index);
  // std::sort is not stable, but `index` is unique, so ties always resolve the same way. World
  // items carry zero canvas keys and fall through to `order`.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.screen != b.screen) return !a.screen;
    if (a.canvasOrder != b.canvasOrder) return a.canvasOrder < b.canvasOrder;
    if (a.planeDistance != b.planeDistance) return a.planeDistance > b.planeDistance;
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
  return items;
}

// A screen-filling vertical gradient as a tiny image stretched smoothly: far cheaper for a software
// renderer than two screen-sized triangles with blended vertex colours.
DrawImage BackgroundGradient(Color top, Color bottom, Vec2 screen) {
  static std::shared_ptr<const std::vector<uint32_t>> pixels;
  static Color cachedTop, cachedBottom;
  constexpr int kRows = 64;
  if (!pixels || cachedTop != top || cachedBottom != bottom) {
    // A new buffer, not an overwrite, leaves pixels already handed out unchanged.
    auto fresh = std::make_shared<std::vector<uint32_t>>(kRows);
    // Dividing by 63 makes row 0 exactly `top` and row 63 exactly `bottom`.
    for (int i = 0; i < kRows; ++i) (*fresh)[i] = PackRGBA8(Lerp(top, bottom, i / float(kRows - 1)));
    pixels = std::move(fresh);
    cachedTop = top;
    cachedBottom = bottom;
  }
  return {pixels, 1, kRows, {0, 0, screen.x, screen.y}, true};
}

}  // namespace

Color RenderPass::BuildFrame(Engine& engine, DrawList& out) {
  out.Clear();
  Camera* camera = engine.mainCamera();
  DrawContext world{out, camera ? camera->WorldToScreen() : Affine2{}, camera ? camera->PixelsPerUnit() : 96.0f,
                    camera};
  if (camera && camera->backgroundGradient)
    out.AddImage(BackgroundGradient(camera->backgroundColor, camera->backgroundColorBottom, engine.logicalSize()));
  for (const Item& item : Collect(engine))
    if (item.component->IsRenderer()) item.component->Draw(world);
  return camera ? camera->backgroundColor : Color{0.1f, 0.1f, 0.12f, 1};
}

std::vector<Component*> RenderPass::ScreenItems(Engine& engine) {
  std::vector<Component*> screen;
  ScreenItems(engine, screen);
  return screen;
}

void RenderPass::ScreenItems(Engine& engine, std::vector<Component*>& out) {
  out.clear();
  for (const Item& item : Collect(engine))
    if (item.screen) out.push_back(item.component);
}

}  // namespace sluice
