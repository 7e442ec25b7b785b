// The fifteen characters as content: each its own, the same shapes in every colour, whole in every
// animation, and inside the skin cell that shows them.
#include "engine/anim/skeleton.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace sluice {
namespace {

// Skins are numbered s0 to s14; one added to the content goes unchecked until this count grows.
constexpr int kSkins = 15;

std::string ContentPath(const std::string& path) { return std::string(SLUICE_TEST_DIR) + "/../content/" + path; }

// A failed load is recorded with the loader's message, but null is still returned, so each caller
// needs its own ASSERT_TRUE before using the result.
std::shared_ptr<SkeletonData> Load(const std::string& asset) {
  std::string error;
  auto data = SkeletonData::LoadFile(ContentPath("Skin/" + asset + "/DataAsset_" + asset + ".json"), &error);
  EXPECT_TRUE(data) << asset << ": " << error;
  return data;
}

std::string SkinName(int i) { return "s" + std::to_string(i); }

// The skin's own attachment of a slot (never the default skin's), or null.
const Attachment* Own(const SkeletonData& data, int skin, const std::string& slot, const std::string& name) {
  const Skin* s = data.FindSkin(SkinName(skin));
  const int index = data.FindSlot(slot);
  if (!s || index < 0) return nullptr;
  // The map is keyed by slot index and attachment name together, hence the slot lookup first. The
  // pointer returned leads into data and is valid only as long as data lives.
  auto it = s->attachments.find({index, name});
  return it == s->attachments.end() ? nullptr : &it->second;
}

// A missing body is recorded as a failure and an empty attachment is returned, so the caller's
// loop can go on to the other skins. That attachment is static because the function returns a
// reference.
const Attachment& Body(const SkeletonData& data, int skin) {
  const Attachment* body = Own(data, skin, "body", "body");
  static const Attachment none;
  EXPECT_TRUE(body) << "skin " << skin << " has no body of its own";
  return body ? *body : none;
}

// Straight-line distance in RGB with alpha left out; black to white is about 1.73.
float Distance(const Color& a, const Color& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// Compares in order, so the same outline begun at another vertex counts as different.
bool SamePoints(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i].x - b[i].x) > 1e-4f || std::fabs(a[i].y - b[i].y) > 1e-4f) return false;
  return true;
}

// Walks the 105 unordered pairs (15 * 14 / 2). A different body colour is not enough: the outline
// or the left eye has to differ too.
TEST(SkinCharacters, EveryTwoDifferInBodyColourAndInShapeOrFace) {
  const auto hero = Load("Hero");
  ASSERT_TRUE(hero);
  for (int i = 0; i < kSkins; ++i)
    for (int j = i + 1; j < kSkins; ++j) {
      SCOPED_TRACE("s" + std::to_string(i) + " and s" + std::to_string(j));
      const Attachment &a = Body(*hero, i), &b = Body(*hero, j);
      // Told apart at a glance: the body colours lie well apart.
      EXPECT_GT(Distance(a.fill, b.fill), 0.12f);
      const Attachment* eyeA = Own(*hero, i, "eyeL", "eye");
      const Attachment* eyeB = Own(*hero, j, "eyeL", "eye");
      ASSERT_TRUE(eyeA && eyeB);
      const bool sameShape = SamePoints(a.points, b.points);
      // Eyes count as the same only if both outline and fill agree.
      const bool sameEyes = SamePoints(eyeA->points, eyeB->points) && Distance(eyeA->fill, eyeB->fill) < 1e-3f;
      EXPECT_FALSE(sameShape && sameEyes) << "the same body shape and the same eyes";
    }
}

struct LiquidCase {
  const char* asset;
  Color body;  // the top of the body's gradient: the colour of the liquid the container wants
};

// Compares each coloured asset with Hero, skin by skin: the body and left eye keep Hero's
// outlines, while the body fill is the same liquid colour for all fifteen.
TEST(SkinCharacters, ContainersWearTheLiquidColourOnEachCharactersShape) {
  const auto hero = Load("Hero");
  ASSERT_TRUE(hero);
  const LiquidCase cases[] = {{"Red", {0.951f, 0.482f, 0.482f, 1}},
                              {"Green", {0.51f, 0.86f, 0.545f, 1}},
                              {"Blue", {0.454f, 0.685f, 0.972f, 1}}};
  for (const LiquidCase& c : cases) {
    SCOPED_TRACE(c.asset);
    const auto data = Load(c.asset);
    ASSERT_TRUE(data);
    for (int i = 0; i < kSkins; ++i) {
      SCOPED_TRACE(SkinName(i));
      const Attachment& body = Body(*data, i);
      // The tolerance only covers rounding in the three-decimal colours; it is far below the 0.12
      // that separates two Hero characters.
      EXPECT_LT(Distance(body.fill, c.body), 1e-3f);
      EXPECT_TRUE(SamePoints(body.points, Body(*hero, i).points));
      const Attachment* eye = Own(*data, i, "eyeL", "eye");
      const Attachment* heroEye = Own(*hero, i, "eyeL", "eye");
      ASSERT_TRUE(eye && heroEye);
      EXPECT_TRUE(SamePoints(eye->points, heroEye->points));
    }
  }
}

// An animation that shows an attachment the skin lacks would borrow skin 0's, drawn where skin 0's face is.
TEST(SkinCharacters, EverySkinDrawsEveryAttachmentAnAnimationShowsWithItsOwnArt) {
  for (const std::string asset : {"Hero", "Red", "Green", "Blue"}) {
    SCOPED_TRACE(asset);
    const auto data = Load(asset);
    ASSERT_TRUE(data);
    for (const Animation& animation : data->Animations())
      for (const SlotTimeline& timeline : animation.slots)
        for (const AttachmentKey& key : timeline.attachment) {
          // Timelines refer to a slot by index, while Own looks it up by name.
          const std::string& slot = data->Slots()[timeline.slot].name;
          if (key.name.empty() || slot == "gun") continue;  // hidden, or the one shared prop
          for (int i = 0; i < kSkins; ++i)
            EXPECT_TRUE(Own(*data, i, slot, key.name))
                << animation.name << " shows " << slot << "/" << key.name << " that " << SkinName(i) << " lacks";
        }
  }
}

// The cell's character, as the skin cell template places it.
struct CellLayout {
  float cellW = 0, cellH = 0;  // the cell, centred on its origin, y down
  Vec2 feet;                   // where the skeleton's origin stands
  float pixelsPerUnit = 0;
  float captionTop = 0;
  std::string animation;
};

// Takes the placement from the template, so moving the character or caption there changes what the
// test checks. Without a SkeletonGraphic, pixelsPerUnit stays 0 and the test's first assertion
// stops it.
CellLayout ReadCell() {
  std::ifstream in(ContentPath("UI/SkinCell.json"));
  // A missing or malformed file makes parse throw, which fails the calling test.
  const nlohmann::json cell = nlohmann::json::parse(in);
  CellLayout out;
  for (const auto& c : cell["components"])
    if (c["type"] == "UIElement") out.cellW = c["size"][0], out.cellH = c["size"][1];
  for (const auto& child : cell["children"]) {
    // A child without a position sits at the cell's centre.
    const float x = child.value("position", nlohmann::json::array({0, 0}))[0];
    const float y = child.value("position", nlohmann::json::array({0, 0}))[1];
    for (const auto& c : child["components"]) {
      if (c["type"] == "SkeletonGraphic") {
        // The feet are at the bottom middle of the graphic's box. With y growing downwards, a box
        // at y = 10 and 100 high puts them at 10 + 50 = 60.
        out.feet = {x, y + c["size"][1].get<float>() / 2};
        out.pixelsPerUnit = c["pixelsPerUnit"];
        out.animation = c["animationName"];
      }
      if (c["type"] == "UIText" && child["name"] == "txtName") out.captionTop = y - c["size"][1].get<float>() / 2;
    }
  }
  return out;
}

// Samples the idle animation for each skin and keeps the extremes over all poses. The sides and
// top are judged by the drawn outlines, the bottom only by where the skeleton's origin stands.
TEST(SkinCharacters, EveryCharacterStaysClearOfItsCellsEdgesAndCaptionAsItIdles) {
  const CellLayout cell = ReadCell();
  ASSERT_GT(cell.pixelsPerUnit, 0);
  const auto data = Load("Hero");
  ASSERT_TRUE(data);
  const Animation* idle = data->FindAnimation(cell.animation);
  ASSERT_TRUE(idle);
  constexpr float kMargin = 8;  // reference pixels of the cell's own outline and some air
  // The skeleton's y grows upwards and the cell's downwards, hence the negative scale. At 50
  // pixels per unit, a point 2 units above the origin lands 100 pixels above the feet.
  const Affine2 toCell = Affine2::TRS(cell.feet, 0, {cell.pixelsPerUnit, -cell.pixelsPerUnit});
  for (int i = 0; i < kSkins; ++i) {
    SCOPED_TRACE(SkinName(i));
    Skeleton skeleton(data);
    ASSERT_TRUE(skeleton.SetSkin(SkinName(i)));
    float left = 1e9f, right = -1e9f, top = 1e9f;
    // Steps of 1/24 of the duration give about 25 poses; the duration must be positive for t to
    // advance.
    for (float t = 0; t <= idle->duration; t += idle->duration / 24) {
      // Each sample starts from the setup pose so that nothing carries over from the one before,
      // and the world transforms are updated before shapes are built from them.
      skeleton.SetToSetupPose();
      idle->Apply(skeleton, t);
      skeleton.UpdateWorldTransform();
      std::vector<VectorShape> shapes;
      skeleton.BuildShapes(toCell, shapes);
      for (const VectorShape& shape : shapes) {
        // Half of the outline's width lies outside the path, so the points alone would understate
        // the drawn size.
        const float pad = shape.outlineWidth / 2;
        for (const Vec2& p : shape.points) {
          left = std::min(left, p.x - pad);
          right = std::max(right, p.x + pad);
          top = std::min(top, p.y - pad);
        }
      }
    }
    // The cell is centred on its origin: for a width of 200, left may not go below -100 + 8 = -92.
    EXPECT_GE(left, -cell.cellW / 2 + kMargin);
    EXPECT_LE(right, cell.cellW / 2 - kMargin);
    EXPECT_GE(top, -cell.cellH / 2 + kMargin);
    EXPECT_LE(cell.feet.y, cell.captionTop) << "the feet stand on the caption";
  }
}

}  // namespace
}  // namespace sluice
