#include "engine/render/render_pass.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"

namespace sluice {
namespace {

struct Item {
  Component* component;
  bool screen;
  int order;
  int index;  // depth-first hierarchy position
};

void Visit(GameObject& o, std::vector<Item>& items, int& index) {
  if (!o.activeSelf() || o.isDestroying()) return;
  for (auto& c : o.components())
    if (c->enabled() && c->IsRenderer()) items.push_back({c.get(), c->IsScreenSpace(), c->SortingOrder(), index++});
    else if (c->enabled() && c->IsScreenSpace()) items.push_back({c.get(), true, c->SortingOrder(), index++});
  for (Transform* child : o.transform().children()) Visit(child->gameObject(), items, index);
}

std::vector<Item> Collect(Engine& engine) {
  std::vector<Item> items;
  int index = 0;
  for (auto& o : engine.objects())
    if (!o->transform().parent()) Visit(*o, items, index);
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.screen != b.screen) return !a.screen;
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
    auto fresh = std::make_shared<std::vector<uint32_t>>(kRows);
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

std::vector<UIElement*> RenderPass::HitTest(Engine& engine, Vec2 screen) {
  std::vector<UIElement*> hits;
  for (const Item& item : Collect(engine)) {
    if (!item.screen) continue;
    auto* element = dynamic_cast<UIElement*>(item.component);
    if (!element || !element->raycastTarget || !element->ScreenRect().Contains(screen)) continue;
    if (!GroupsAcceptInput(element->gameObject())) continue;
    const UICanvas* canvas = CanvasOf(element->gameObject());
    if (canvas && (!canvas->blocksRaycasts || CanvasAlpha(element->gameObject()) <= 0.001f)) continue;
    if (auto* raycaster = canvas ? canvas->gameObject().GetComponent<GraphicRaycaster>() : nullptr;
        raycaster && !raycaster->enabled())
      continue;
    hits.push_back(element);
  }
  std::reverse(hits.begin(), hits.end());
  return hits;
}

}  // namespace sluice
