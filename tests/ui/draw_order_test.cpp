// Screen-space UI draws by canvas order, then plane distance (nearer in front), then element order,
// then hierarchy; a child canvas places its subtree by its own order.
#include <string>

#include "engine/render/render_pass.h"
#include "ui_fixture.h"

namespace {

using DrawOrderTest = UIFixture;

TEST_F(DrawOrderTest, CanvasOrderThenPlaneDistanceThenElementOrderThenHierarchy) {
  auto* far = Canvas("Far", 5);
  far->GetComponent<sluice::UICanvas>()->planeDistance = 100;
  auto* near = Canvas("Near", 5);
  near->GetComponent<sluice::UICanvas>()->planeDistance = 50;
  auto* low = Canvas("Low", 1);
  auto* popup = Canvas("Popup", 9, low);  // a child canvas above both
  auto* sunk = Canvas("Sunk", -1, near);  // a child canvas below everything

  Element("near.a", near, {}, {10, 10});
  Element("far.a", far, {}, {10, 10});
  Element("far.b", far, {}, {10, 10})->sortingOrder = -1;  // in front of nothing within its canvas
  Element("low.a", low, {}, {10, 10});
  Element("popup.a", popup, {}, {10, 10});
  Element("sunk.a", sunk, {}, {10, 10});
  Element("far.c", far, {}, {10, 10});

  std::string order;
  for (sluice::Component* item : sluice::RenderPass::ScreenItems(engine())) order += item->gameObject().name + " ";
  EXPECT_EQ(order, "sunk.a low.a far.b far.a far.c near.a popup.a ");
}

}  // namespace
