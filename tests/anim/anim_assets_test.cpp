// Skeleton data and effect descriptions are parsed once per content folder and shared.
#include <gtest/gtest.h>

#include "engine/anim/anim_assets.h"
#include "engine/base/log.h"
#include "engine/scene/content.h"

namespace {

// Needs the real content folder, with the Red skin and the Win effect in it.
TEST(AnimAssetsTest, EachResourceIsParsedOnceAndSharedAndAMissingOneIsLogged) {
  sluice::Content content(SLUICE_CONTENT_DIR);
  const auto skeleton = sluice::LoadSkeletonData(content, "Skin/Red/DataAsset_Red");
  ASSERT_NE(skeleton, nullptr);
  // Compares pointers, not contents: a second parse would give an equal but different object and
  // fail.
  EXPECT_EQ(sluice::LoadSkeletonData(content, "Skin/Red/DataAsset_Red"), skeleton);
  const auto effect = sluice::LoadEffectDef(content, "Effects/Win");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(sluice::LoadEffectDef(content, "Effects/Win"), effect);

  // Drops lines logged by the loads above, so the count below covers only the two misses.
  sluice::ClearRecentLogLines();
  EXPECT_EQ(sluice::LoadSkeletonData(content, "Skin/Nobody"), nullptr);
  EXPECT_EQ(sluice::LoadEffectDef(content, "Effects/Nothing"), nullptr);
  const auto& log = sluice::RecentLogLines();
  // Stops the test on a wrong count, before log[0] and log[1] are read.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("skeleton: no data at 'Skin/Nobody'"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("effect: no data at 'Effects/Nothing'"), std::string::npos) << log[1];
}

}  // namespace
