// Templates instantiated at run time: references across the parent, and content of the wrong shape.
#include "engine/physics/physics.h"
#include "engine/render/shape_renderer.h"
#include "engine_fixture.h"

namespace {

using TemplateTest = EngineFixture;

struct Aim : sluice::Component {
  sluice::Ref<sluice::GameObject> target, tip;
  void Deserialize(sluice::FieldReader& r) override {
    r.Field("target", target);
    r.Field("tip", tip);
  }
};

TEST_F(TemplateTest, AnInstanceUnderAParentResolvesFromItsOwnRootThenOutward) {
  registry_->Register<Aim>("Aim");
  WriteContent("Prefabs/Arrow", {{"name", "Arrow"},
                                 {"components", {{{"type", "Aim"}, {"target", {{"ref", "Goal"}}}, {"tip", {{"ref", "Tip"}}}}}},
                                 {"children", {{{"name", "Tip"}}}}});
  sluice::GameObject* level = engine().CreateObject("Level");
  sluice::GameObject* goal = engine().CreateObject("Goal", level);
  engine().CreateObject("Tip", level);  // the instance's own Tip wins over the level's
  sluice::GameObject* arrow = engine().Instantiate("Prefabs/Arrow", level);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(&arrow->transform().parent()->gameObject(), level);
  auto* aim = arrow->GetComponent<Aim>();
  ASSERT_NE(aim, nullptr);
  EXPECT_EQ(aim->target.Get(), goal);
  EXPECT_EQ(aim->tip.Get(), sluice::FindByPath(arrow, "Tip"));
}

}  // namespace
