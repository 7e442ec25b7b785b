// The layer stack's rules: draw order and camera distance, hiding, covering, the cache, start-up and the back key.
#include <gtest/gtest.h>

#include "ui/ui_child_canvas.h"
#include "ui_fixture.h"

using P = AbsUICanvas::Position;

namespace {

// One row opens a number of layers in one stack and gives the name, order and distance expected of
// the last.
struct OrderCase {
  const char* position;
  int opened;  // layers of the same key opened in that stack
  const char* lastName;
  int lastOrder;
  float lastDistance;
};

class UiOrderTest : public UiFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(UiOrderTest, EachLayerDrawsInFrontOfAndNearerThanTheOneBelow) {
  const OrderCase& c = GetParam();
  UICanvasController* ui = SpawnController();
  Frames(1);
  // childOrders refers to the Fx object by name; its addOrder of 3 is added to the layer's own
  // order.
  nlohmann::json templ = LayerTemplate({{"position", c.position}, {"childOrders", {{{"ref", "Fx"}}}}});
  templ["children"].push_back({{"name", "Fx"}, {"components", {{{"type", "UICanvas"}}, {{"type", "UIChildCanvas"}, {"addOrder", 3}}}}});
  AbsUICanvas* last = nullptr;
  // Opening a key that is already visible makes a further layer instead of returning the first
  // one.
  for (int i = 0; i < c.opened; ++i) last = ui->ShowLayer(UICanvasKey::SHOP, &templ);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->gameObject().name, c.lastName);
  EXPECT_EQ(last->canvas->sortingOrder, c.lastOrder);
  EXPECT_FLOAT_EQ(last->canvas->planeDistance, c.lastDistance);
  // The index counts from 0 while the number in the name counts from 1, so SHOP_3 has index 2.
  EXPECT_EQ(last->layerIndex, c.opened - 1);
  // Fx was appended after Content, which makes it child 1.
  const auto* fx = last->transform().GetChild(1)->gameObject().GetComponent<sluice::UICanvas>();
  EXPECT_EQ(fx->sortingOrder, c.lastOrder + 3) << "child canvases follow their layer's order";
}

// In the Bottom stack each layer adds 5 to the order and takes 100 off the distance. The third
// Middle layer at 70 and 1000 therefore fits a stack starting at 60 and 1200, between Bottom at 0
// and 1800 and Top at 120 and 600.
INSTANTIATE_TEST_SUITE_P(Stacks, UiOrderTest,
                         ::testing::Values(OrderCase{"Bottom", 1, "SHOP_1", 0, 1800},
                                           OrderCase{"Bottom", 2, "SHOP_2", 5, 1700},
                                           OrderCase{"Middle", 3, "SHOP_3", 70, 1000},
                                           OrderCase{"Top", 1, "SHOP_1", 120, 600}));

class UiStackTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ui = SpawnController();
    Frames(1);
  }
  // The position argument is written into values last, so it wins over a position given there.
  RecordingLayer* Open(UICanvasKey key, const char* position = "Bottom", nlohmann::json values = nlohmann::json::object()) {
    values["position"] = position;
    const nlohmann::json templ = LayerTemplate(values);
    return Recording(ui->ShowLayer(key, &templ));
  }
  UICanvasController* ui = nullptr;
};

TEST_F(UiStackTest, HidingALayerBelowTheTopRenumbersAndReloadsWithoutEnabling) {
  RecordingLayer* a = Open(UICanvasKey::SETTING);
  RecordingLayer* b = Open(UICanvasKey::SHOP);
  RecordingLayer* c = Open(UICanvasKey::DAILY);
  a->calls.clear();
  // b sits between a and c, so c moves from index 2 to 1. a is reloaded but stays without touches,
  // as c still covers it.
  ui->HideLayer(b);
  EXPECT_EQ(ui->layersDict[P::Bottom], (std::vector<AbsUICanvas*>{a, c}));
  EXPECT_EQ(c->layerIndex, 1);
  EXPECT_EQ(a->calls, std::vector<std::string>{"Reload"});
  EXPECT_FALSE(a->graphicRaycaster->enabled());
  EXPECT_FALSE(b->gameObject().activeSelf()) << "a hidden layer waits in the cache";

  // Now a becomes the top layer, so this time it is enabled and gets its raycaster back.
  c->Close();
  c->Close();  // a second tap while it goes: the layer is no longer in its stack
  EXPECT_EQ(c->Count("Hide"), 1);
  EXPECT_EQ(a->Count("Enable"), 1);
  EXPECT_TRUE(a->graphicRaycaster->enabled());

  a->calls.clear();
  // Hiding the last layer leaves nothing below to enable, and a itself must not be enabled on its
  // way out.
  ui->HideLayer(a);
  EXPECT_TRUE(ui->layersDict[P::Bottom].empty());
  EXPECT_EQ(a->Count("Enable"), 0);
  ui->HideLayer(UICanvasKey::SHOP);  // nothing of that key is visible
}

TEST_F(UiStackTest, ACoveredLayerKeepsTouchesOnlyInTheMiddleStack) {
  // The layers of one pass stay open during the next; they are in another stack and do not affect
  // it.
  for (const char* position : {"Bottom", "Middle", "Top"}) {
    SCOPED_TRACE(position);
    RecordingLayer* lower = Open(UICanvasKey::SHOP, position);
    Open(UICanvasKey::DAILY, position);
    EXPECT_EQ(lower->graphicRaycaster->enabled(), std::string(position) == "Middle");
  }
}

TEST_F(UiStackTest, ANoneLayerThatHidesBehindDeactivatesTheLayerBelowUntilItCloses) {
  RecordingLayer* below = Open(UICanvasKey::CANVAS_LOBBY);
  // hideBehindLayers switches the whole object below off, not just its touches, and closing the
  // cover must switch it on again.
  RecordingLayer* cover = Open(UICanvasKey::SHOP, "Bottom", {{"hideBehindLayers", true}});
  EXPECT_FALSE(below->gameObject().activeSelf());
  cover->Close();
  EXPECT_TRUE(below->gameObject().activeSelf());
  EXPECT_TRUE(below->isLayerAnimOpenDone) << "a None-type layer is open from its start";
}

TEST_F(UiStackTest, AReusedLayerRunsShowButNotStartAndIsOrderedAgainstTheCurrentStack) {
  RecordingLayer* shop = Open(UICanvasKey::SHOP);
  shop->Close();
  ASSERT_TRUE(ui->IsCachedLayer(UICanvasKey::SHOP));
  // The lobby now holds index 0, so the shop returns at index 1: order 5, distance 1700 and name
  // SHOP_2, whatever it had before.
  Open(UICanvasKey::CANVAS_LOBBY);
  const nlohmann::json other = LayerTemplate();  // a cached layer wins over a given template
  AbsUICanvas* again = ui->ShowLayer(UICanvasKey::SHOP, &other);
  EXPECT_EQ(again, shop);
  // Start belongs to the object's creation and runs once, while Show runs on each opening; state
  // that must be fresh each time therefore belongs in Show.
  EXPECT_EQ(shop->Count("Start"), 1);
  EXPECT_EQ(shop->Count("Show"), 2);
  EXPECT_EQ(shop->canvas->sortingOrder, 5);
  EXPECT_FLOAT_EQ(shop->canvas->planeDistance, 1700);
  EXPECT_EQ(shop->gameObject().name, "SHOP_2");
  EXPECT_TRUE(shop->gameObject().activeSelf());
  EXPECT_TRUE(ui->IsCachedLayer(UICanvasKey::SHOP)) << "the key keeps its (now empty) cache entry";
  EXPECT_TRUE(ui->layerCachesDict[UICanvasKey::SHOP].empty());
}

TEST_F(UiStackTest, GameLayersLeaveTheCacheAndGotoLoginKeepsOnlyTheRoot) {
  RecordingLayer* root = Open(UICanvasKey::CANVAS_LOBBY);
  // The three layers leave in different ways: the shop is destroyed as a game layer, INGAME goes
  // to the cache, and the pause menu is destroyed through allowDestroy.
  Open(UICanvasKey::SHOP, "Bottom", {{"isGameLayer", true}});
  Open(UICanvasKey::INGAME, "Middle");
  Open(UICanvasKey::PAUSE_MENU, "Top", {{"allowDestroy", true}});
  ui->ShowLoading(false);
  // Drops the calls from opening, so the last check sees only what GotoLogin does to the root.
  root->calls.clear();
  ui->GotoLogin();
  EXPECT_EQ(ui->layersDict[P::Bottom], std::vector<AbsUICanvas*>{root});
  EXPECT_TRUE(ui->layersDict[P::Middle].empty());
  EXPECT_TRUE(ui->layersDict[P::Top].empty());
  EXPECT_EQ(RecordingLayer::destroyed, 2) << "the pause menu by allowDestroy, the shop as a game layer";
  EXPECT_TRUE(ui->layerCachesDict[UICanvasKey::SHOP].empty());
  EXPECT_EQ(ui->layerCachesDict[UICanvasKey::INGAME].size(), 1u);
  EXPECT_FALSE(ui->IsLayerLoadingActive());
  // The root is never hidden; it is disabled, shown and enabled again in that order.
  EXPECT_EQ(root->calls, (std::vector<std::string>{"Disable", "Show", "Enable"}));
}

TEST_F(UiStackTest, AKeyWithoutTemplateOpensNothing) {
  EXPECT_EQ(ui->ShowLayer(UICanvasKey::TUTORIAL), nullptr);
  EXPECT_EQ(ui->ShowLayer(UICanvasKey::NONE), nullptr);
  EXPECT_TRUE(LogHas("Obj no exits"));
  // Deletes the scratch copy only. The table still names the template, so this fails at loading
  // and not at the lookup, and must also return null without leaving an entry in the stack.
  std::filesystem::remove(content_ / "UI" / "Shop.json");
  EXPECT_EQ(ui->ShowLayer(UICanvasKey::SHOP), nullptr) << "a table entry whose file is missing";
  EXPECT_TRUE(ui->layersDict[P::Bottom].empty());
}

TEST_F(UiFixture, StartParksReadyLayersAndShowsTheFirstLayer) {
  WriteTemplate("Setting", LayerTemplate());
  WriteTemplate("Shop", LayerTemplate({{"allowDestroy", true}}));
  WriteTemplate("InGame", LayerTemplate({{"position", "Middle"}}));
  UICanvasController* ui = SpawnController({{"readyLayers", {"SETTING", "SHOP"}}, {"firstLayer", "INGAME"}});
  // Slots are chosen by the key's number, here those of SETTING, SHOP and INGAME. They must be
  // replaced before Frames(1), because Start is what loads the ready layers and the first layer.
  ui->data.layers[3] = "Test/Setting";
  ui->data.layers[6] = "Test/Shop";
  ui->data.layers[2] = "Test/InGame";
  Frames(1);
  ASSERT_EQ(ui->layerCachesDict[UICanvasKey::SETTING].size(), 1u);
  RecordingLayer* setting = Recording(ui->layerCachesDict[UICanvasKey::SETTING].front());
  // A ready layer is started, shown and hidden at once, but never enabled, so its creation is
  // already paid for when it is first opened.
  EXPECT_EQ(setting->calls, (std::vector<std::string>{"Start", "Show", "Hide"}));
  EXPECT_FALSE(setting->gameObject().activeSelf());
  // allowDestroy wins over being ready: the shop is destroyed on hiding, so its key gets no cache
  // entry.
  EXPECT_FALSE(ui->IsCachedLayer(UICanvasKey::SHOP));
  EXPECT_EQ(RecordingLayer::destroyed, 1);
  RecordingLayer* first = Recording(ui->GetCurrentLayer(P::Middle));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->layerKey, UICanvasKey::INGAME);
  EXPECT_EQ(first->Count("FirstLoad"), 1);
}

TEST_F(UiFixture, WithNoFirstLayerTheSceneStartsEmpty) {
  // With neither readyLayers nor firstLayer given, Start must not open a layer by itself.
  UICanvasController* ui = SpawnController();
  Frames(1);
  for (P p : {P::Bottom, P::Middle, P::Top}) EXPECT_TRUE(ui->layersDict[p].empty());
}

// The reaches flag stands for two results at once: the layer records Back, and it closes because
// isAllowBack is set.
struct BackCase {
  const char* position;
  const char* animType;
  float secondsOpen;
  bool reaches;
};

class UiBackKeyTest : public UiFixture, public ::testing::WithParamInterface<BackCase> {};

TEST_P(UiBackKeyTest, OnlyAnOpenedPopupTypeLayerOnTopOfTheBottomStackSeesIt) {
  const BackCase& c = GetParam();
  UICanvasController* ui = SpawnController();
  Frames(1);
  const nlohmann::json templ = LayerTemplate({{"position", c.position}, {"layerAnimType", c.animType}, {"isAllowBack", true}});
  RecordingLayer* layer = Recording(ui->ShowLayer(UICanvasKey::SHOP, &templ));
  // Decides whether the opening animation has ended: 0.5 seconds is enough for a popup, 0.1 is
  // not.
  Seconds(c.secondsOpen);
  engine().input.QueueBack();
  Frames(1);
  EXPECT_EQ(layer->Count("Back"), c.reaches ? 1 : 0);
  EXPECT_EQ(ui->IsLayerExisted(UICanvasKey::SHOP), !c.reaches) << "isAllowBack closes it";
}

// The first row meets all the conditions and each other row breaks one: still opening, not of
// Popup type, or not in the Bottom stack.
INSTANTIATE_TEST_SUITE_P(Layers, UiBackKeyTest,
                         ::testing::Values(BackCase{"Bottom", "Popup", 0.5f, true},
                                           BackCase{"Bottom", "Popup", 0.1f, false},
                                           BackCase{"Bottom", "None", 0.5f, false},
                                           BackCase{"Middle", "Popup", 0.5f, false}));

}  // namespace
