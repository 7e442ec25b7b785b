/*
 * Loads skeletons from JSON, poses them and checks the resulting bones, slots and shapes.
 * `SkeletonData` is the shared description, `Skeleton` holds one current pose and skin, and
 * `AnimationState` keeps the tracks that decide which animation is applied at what time. A frame
 * goes through `Update`, `Apply`, `UpdateWorldTransform` and then `BuildShapes` or `Draw`, in that
 * order, as each step reads what the one before wrote. The content tests use the shipped slimes;
 * the others use a two-bone rig small enough to work out by hand.
 */
#include "engine/anim/skeleton.h"

#include "engine/base/draw_list.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace sluice {
namespace {

using nlohmann::json;

// The colour names both the folder and the file: "Red" gives `Skin/Red/DataAsset_Red.json` under
// the content folder beside the tests.
std::string SkinPath(const std::string& colour) {
  return std::string(SLUICE_TEST_DIR) + "/../content/Skin/" + colour + "/DataAsset_" + colour + ".json";
}

TEST(SkeletonContent, EverySlimeHasItsSkinsAndAnimationsAndDraws) {
  for (const std::string colour : {"Red", "Blue", "Green"}) {
    SCOPED_TRACE(colour);
    std::string error;
    const auto data = SkeletonData::LoadFile(SkinPath(colour), &error);
    ASSERT_TRUE(data) << error;
    Skeleton skeleton(data);
    AnimationState state(data);
    // Skins run from s0 to s14. The last one set stays on, so the animations below are drawn
    // wearing s14.
    for (int i = 0; i < 15; ++i) {
      const std::string skin = "s" + std::to_string(i);
      ASSERT_TRUE(data->FindSkin(skin)) << skin;
      EXPECT_TRUE(skeleton.SetSkin(skin));
    }
    for (const char* name : {"idle", "lose1", "lose2", "lose3", "win1", "win2", "win3"}) {
      SCOPED_TRACE(name);
      const Animation* animation = data->FindAnimation(name);
      ASSERT_TRUE(animation);
      EXPECT_GT(animation->duration, 0.0f);
      // Each name replaces the one before on track 0, so this also runs the switch from one
      // animation to the next.
      ASSERT_TRUE(state.SetAnimation(0, name, true));
      state.Update(0.37f);
      state.Apply(skeleton);
      skeleton.UpdateWorldTransform();
      std::vector<VectorShape> shapes;
      // The negative y scale turns the skeleton's y-up space into y-down pixels, 100 to a unit.
      skeleton.BuildShapes(Affine2::Scale({100, -100}), shapes);
      EXPECT_GT(shapes.size(), 5u);
    }
  }
}

TEST(SkeletonContent, SlimeIsAboutTwoUnitsTallStandingOnItsOrigin) {
  const auto data = SkeletonData::LoadFile(SkinPath("Green"), nullptr);
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  std::vector<VectorShape> shapes;
  // Nothing is posed or updated first: a newly built skeleton must already be drawable in its
  // setup pose.
  skeleton.BuildShapes(Affine2{}, shapes);
  // The limits start inside out, so the first point replaces all four. With no shapes at all they
  // would stay that way and the checks below would fail.
  float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
  for (const VectorShape& shape : shapes) {
    for (const Vec2 p : shape.points) {
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
    }
  }
  EXPECT_NEAR(minY, 0.0f, 0.15f);
  EXPECT_NEAR(maxY, 1.9f, 0.3f);
  // Left and right extents must match within 0.05, which keeps the slime centred on its origin.
  EXPECT_NEAR(minX, -maxX, 0.05f);
}

TEST(SkeletonContent, SkinsLookDifferent) {
  const auto data = SkeletonData::LoadFile(SkinPath("Blue"), nullptr);
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  std::vector<size_t> signatures;
  for (int i = 0; i < 15; ++i) {
    ASSERT_TRUE(skeleton.SetSkin("s" + std::to_string(i)));
    std::vector<VectorShape> shapes;
    skeleton.BuildShapes(Affine2{}, shapes);
    // Folds the shape count and then each shape's point count, in draw order, into one number.
    // Colours and positions are left out, so two skins that differ only in those count as the same
    // here. Overflow simply wraps, as `size_t` is unsigned.
    size_t signature = shapes.size();
    for (const VectorShape& s : shapes) signature = signature * 31 + s.points.size();
    signatures.push_back(signature);
  }
  std::sort(signatures.begin(), signatures.end());
  // `unique` only drops neighbours that are equal, hence the sort; it returns the end when there
  // was nothing to drop.
  EXPECT_EQ(std::unique(signatures.begin(), signatures.end()), signatures.end());
}

// A root and an arm one unit to its right, turned 10 degrees, with one slot that holds a red
// triangle or, in the gloves skin, a blue circle. "wave" lasts 2 s and has a timeline of each
// kind, with linear, stepped and InQuad keys; "rest" lasts 1 s and moves nothing. The tests below
// have numbers worked out from these values, so a change here means redoing them.
json TinySkeleton() {
  return json::parse(R"({
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1, "rotation": 10}],
    "slots": [{"name": "hand", "bone": "arm", "attachment": "fist"}],
    "skins": {"default": {"hand": {"fist": {"type": "polygon", "points": [[0,0],[1,0],[0,1]], "fill": "#FF0000"}}},
              "gloves": {"hand": {"fist": {"type": "circle", "radius": 0.5, "fill": [0, 0, 1]}}}},
    "animations": {
      "wave": {"duration": 2, "bones": {"arm": {
        "rotate": [{"time": 0, "angle": 0}, {"time": 2, "angle": 90}],
        "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 1, "x": 0, "y": 3}],
        "scale": [{"time": 0, "x": 1, "y": 1, "curve": "InQuad"}, {"time": 2, "x": 3, "y": 1}]}},
        "slots": {"hand": {"attachment": [{"time": 0, "name": "fist"}, {"time": 1.5, "name": null}],
                           "color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 2, "color": [1, 1, 1, 0]}]}}},
      "rest": {"duration": 1}
    }
  })");
}

TEST(SkeletonData, RejectsBadDataWithAMessageNamingTheField) {
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* mentions;
  };
  // Each case breaks one thing in a valid skeleton and gives a piece of text the error must
  // contain, mostly the path of the field or the name that couldn't be resolved.
  const Case cases[] = {
      {"no bones", [](json& j) { j.erase("bones"); }, "bones"},
      {"unknown parent", [](json& j) { j["bones"][1]["parent"] = "ghost"; }, "bones[1].parent"},
      {"duplicate bone", [](json& j) { j["bones"][1]["name"] = "root"; }, "duplicate bone"},
      {"slot on missing bone", [](json& j) { j["slots"][0]["bone"] = "leg"; }, "slots[0].bone"},
      {"string as number", [](json& j) { j["bones"][1]["x"] = "far"; }, "bones[1].x"},
      {"bad colour", [](json& j) { j["skins"]["default"]["hand"]["fist"]["fill"] = "#XYZ"; }, "skins.default.hand.fist.fill"},
      {"unknown attachment type", [](json& j) { j["skins"]["gloves"]["hand"]["fist"]["type"] = "blob"; }, "type"},
      {"too few points", [](json& j) { j["skins"]["default"]["hand"]["fist"]["points"] = json::array({{0, 0}}); }, "points"},
      {"skin on missing slot", [](json& j) { j["skins"]["gloves"]["foot"] = json::object(); }, "unknown slot"},
      {"keys out of order", [](json& j) { j["animations"]["wave"]["bones"]["arm"]["rotate"][1]["time"] = 0; }, "increasing"},
      {"unknown curve", [](json& j) { j["animations"]["wave"]["bones"]["arm"]["scale"][0]["curve"] = "zigzag"; }, "zigzag"},
      {"timeline on missing bone", [](json& j) { j["animations"]["rest"]["bones"] = {{"tail", json::object()}}; }, "tail"},
      {"not an object", [](json& j) { j = json::array(); }, "expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new copy for each case, so that one case's damage doesn't reach the next.
    json j = TinySkeleton();
    c.spoil(j);
    std::string error;
    EXPECT_EQ(SkeletonData::Load(j, &error), nullptr);
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
  std::string error;
  // The untouched skeleton loads, which shows that the failures above come from the damage and not
  // from the base data.
  EXPECT_TRUE(SkeletonData::Load(TinySkeleton(), &error)) << error;
}

TEST(SkeletonData, MalformedOrMissingFileIsReported) {
  std::string error;
  EXPECT_EQ(SkeletonData::LoadFile(std::string(SLUICE_TEST_DIR) + "/anim/does_not_exist.json", &error), nullptr);
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  const std::string path = testing::TempDir() + "/broken_skeleton.json";
  {
    // The stream is a temporary, closed and flushed at the end of this statement, so the loader
    // reads the whole truncated text.
    std::ofstream(path) << "{\"bones\": [";
  }
  EXPECT_EQ(SkeletonData::LoadFile(path, &error), nullptr);
  EXPECT_NE(error.find("not valid JSON"), std::string::npos);
}

// Gives each test its own rig. The skeleton and the state are both built from `data`, so `data`
// has to stay declared before them.
class TinyRig : public testing::Test {
 protected:
  // Poses the rig at a time in "wave" without going through the state. Resetting first makes the
  // result depend on that time alone and not on an earlier pose; the world transforms come last
  // because they are computed from the local values.
  void Pose(float time) {
    skeleton.SetToSetupPose();
    data->FindAnimation("wave")->Apply(skeleton, time);
    skeleton.UpdateWorldTransform();
  }

  std::shared_ptr<SkeletonData> data = SkeletonData::Load(TinySkeleton(), nullptr);
  Skeleton skeleton{data};
  AnimationState state{data};
};

TEST_F(TinyRig, KeyframesInterpolateByTheirCurves) {
  Pose(1.0f);
  // A reference into the skeleton, so the later `Pose` calls show through it without another
  // lookup.
  const Bone& arm = *skeleton.FindBone("arm");
  EXPECT_FLOAT_EQ(arm.rotation, 10 + 45);                 // linear, added to the setup rotation
  EXPECT_FLOAT_EQ(arm.y, 3);                              // the stepped key held 0 until t = 1
  EXPECT_FLOAT_EQ(arm.scaleX, 1 + 2 * 0.25f);             // InQuad at half way
  EXPECT_FLOAT_EQ(skeleton.FindSlot("hand")->color.a, 0.5f);
  // Just before the second translate key, the stepped curve still holds 0 instead of nearing 3.
  Pose(0.99f);
  EXPECT_FLOAT_EQ(arm.y, 0);
  EXPECT_EQ(skeleton.FindSlot("hand")->attachment, "fist");
  Pose(1.6f);
  // The key at 1.5 s has a null name, which empties the slot.
  EXPECT_EQ(skeleton.FindSlot("hand")->attachment, "");
  // Time past the 2 s end holds the last key, 10 + 90 = 100. Applying an animation directly
  // doesn't wrap it; looping belongs to the state.
  Pose(5.0f);
  EXPECT_FLOAT_EQ(arm.rotation, 100);
}

TEST_F(TinyRig, WorldTransformChainsBonesAndDrawsThroughTheScreenMap) {
  // Written straight to the bone, this replaces the setup angle of 10. The triangle's (1, 0) turns
  // to (0, 1), moves with the arm to (1, 1) and lands on the screen at (510, 490).
  skeleton.FindBone("arm")->rotation = 90;
  skeleton.UpdateWorldTransform();
  std::vector<VectorShape> shapes;
  // y up to y down: 10 px per unit, origin at (500, 500).
  skeleton.BuildShapes(Affine2{10, 0, 0, -10, 500, 500}, shapes);
  ASSERT_EQ(shapes.size(), 1u);
  const auto& p = shapes[0].points;
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NEAR(p[0].x, 510, 1e-3f);  // the bone sits one unit right
  EXPECT_NEAR(p[0].y, 500, 1e-3f);
  EXPECT_NEAR(p[1].x, 510, 1e-3f);  // its +x axis turned to +y, which is up on screen
  EXPECT_NEAR(p[1].y, 490, 1e-3f);
  EXPECT_EQ(shapes[0].fill, (Color{1, 0, 0, 1}));
}

TEST_F(TinyRig, DrawHandsTheShapesToTheDrawList) {
  DrawList list;
  skeleton.Draw(Affine2{10, 0, 0, -10, 500, 500}, list);
  ASSERT_FALSE(list.Vertices().empty());
  // The list holds plain triangles, three vertices each.
  EXPECT_EQ(list.Vertices().size() % 3, 0u);
  EXPECT_EQ(list.Vertices().front().color, (Color{1, 0, 0, 1}));
}

TEST_F(TinyRig, NamedSkinOverridesAndUnknownSkinIsRefused) {
  EXPECT_FALSE(skeleton.SetSkin("nope"));
  // A refused skin leaves the current one in place.
  EXPECT_EQ(skeleton.SkinName(), "default");
  ASSERT_TRUE(skeleton.SetSkin("gloves"));
  std::vector<VectorShape> shapes;
  skeleton.BuildShapes(Affine2{}, shapes);
  ASSERT_EQ(shapes.size(), 1u);
  // The circle is drawn as a polygon of 32 points, and its three-number fill gets an alpha of 1.
  EXPECT_EQ(shapes[0].points.size(), 32u);
  EXPECT_EQ(shapes[0].fill, (Color{0, 0, 1, 1}));
}

TEST_F(TinyRig, OnEndFiresOnReplaceAndClearButNotOnLoop) {
  std::vector<std::string> log;
  TrackEntry* wave = state.SetAnimation(0, "wave", true);
  ASSERT_TRUE(wave);
  wave->onEnd = [&](TrackEntry& e) { log.push_back("end " + e.animationName); };
  wave->onComplete = [&](TrackEntry& e) { log.push_back("complete " + e.animationName); };
  for (int i = 0; i < 50; ++i) state.Update(0.1f);  // 5 s: two full loops
  // Completions come at about 2 s and 4 s, and looping past them doesn't end the entry.
  EXPECT_EQ(log, (std::vector<std::string>{"complete wave", "complete wave"}));
  EXPECT_EQ(state.GetCurrent(0), wave);

  TrackEntry* rest = state.SetAnimation(0, "rest", false);
  rest->onEnd = [&](TrackEntry& e) { log.push_back("end " + e.animationName); };
  // The old entry's `onEnd` ran inside `SetAnimation`, before the new entry had a callback of its
  // own.
  EXPECT_EQ(log.back(), "end wave");
  state.ClearTrack(0);
  EXPECT_EQ(log.back(), "end rest");
  EXPECT_EQ(state.GetCurrent(0), nullptr);
  // An unknown animation and a negative track are both refused with null.
  EXPECT_EQ(state.SetAnimation(0, "missing", true), nullptr);
  EXPECT_EQ(state.SetAnimation(-1, "wave", true), nullptr);
}

TEST_F(TinyRig, QueuedEntryTakesOverWhenTheCurrentIterationEnds) {
  std::vector<std::string> log;
  TrackEntry* rest = state.SetAnimation(0, "rest", false);
  rest->onEnd = [&](TrackEntry&) { log.push_back("rest ended"); };
  TrackEntry* wave = state.AddAnimation(0, "wave", true);
  ASSERT_TRUE(wave);
  state.Update(0.6f);
  EXPECT_EQ(state.GetCurrent(0), rest);
  state.Update(0.6f);
  EXPECT_EQ(state.GetCurrent(0), wave);
  // "rest" lasts 1 s and 1.2 s have passed, so the 0.2 s left over goes to the new entry and no
  // time is lost at the switch.
  EXPECT_NEAR(wave->trackTime, 0.2f, 1e-5f);
  EXPECT_EQ(log, (std::vector<std::string>{"rest ended"}));
  state.Apply(skeleton);
  // 0.2 s of 2 s is a tenth of the way, which adds 9 degrees to the setup angle of 10.
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 10 + 90 * 0.1f, 1e-3f);
}

TEST_F(TinyRig, NonLoopingEntryCompletesOnceAndHoldsItsLastPose) {
  int completions = 0;
  TrackEntry* wave = state.SetAnimation(0, "wave", false);
  wave->onComplete = [&](TrackEntry&) { ++completions; };
  wave->timeScale = 2;
  // 3 s at double speed is 6 s of track time, three times the animation's length, yet it completes
  // once.
  for (int i = 0; i < 30; ++i) state.Update(0.1f);
  EXPECT_EQ(completions, 1);
  state.Apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 100);
}

TEST_F(TinyRig, CallbackMayReplaceItsOwnTrack) {
  TrackEntry* wave = state.SetAnimation(0, "wave", true);
  // The callback replaces the very entry being updated, so `Update` has to cope with its track
  // changing under it. The extra update at the end shows that the track still runs.
  wave->onComplete = [&](TrackEntry&) { state.SetAnimation(0, "rest", true); };
  state.Update(2.5f);
  ASSERT_TRUE(state.GetCurrent(0));
  EXPECT_EQ(state.GetCurrent(0)->animationName, "rest");
  state.Update(0.1f);
}

}  // namespace
}  // namespace sluice
