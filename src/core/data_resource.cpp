/*
 * Loads slime skeletons through the running engine's content, so the engine must exist before
 * either function is called.
 */
#include "core/data_resource.h"

#include "engine/anim/anim_assets.h"
#include "engine/scene/engine.h"

std::shared_ptr<const sluice::SkeletonData> LoadSlimeByColor(ID_Color colorIndex) {
  // Red doubles as the fallback: a value outside the enum, such as 7, matches none of the tests
  // and gets the red path.
  const char* path = colorIndex == ID_Color::Green    ? "Skin/Green/DataAsset_Green"
                     : colorIndex == ID_Color::Blue   ? "Skin/Blue/DataAsset_Blue"
                     : colorIndex == ID_Color::Purple ? "Skin/Purple/DataAsset_Purple"
                                                      : "Skin/Red/DataAsset_Red";
  return sluice::LoadSkeletonData(sluice::Engine::Get().content(), path);
}

std::shared_ptr<const sluice::SkeletonData> LoadOwnColorCharacter() {
  return sluice::LoadSkeletonData(sluice::Engine::Get().content(), kOwnColorCharacterPath);
}
