/*
 * Loads skeletons and effects through one template, which hands the type's own parser to the
 * content's LoadAsset and logs the reason when parsing fails.
 */
#include "engine/anim/anim_assets.h"

#include "engine/base/log.h"
#include "engine/scene/content.h"

namespace sluice {
namespace {

// `load` is the type's JSON reader; `what` names the kind in log lines.
template <class T, class Load>
std::shared_ptr<const T> LoadShared(Content& content, std::string_view path, const char* what, Load load) {
  auto asset = content.LoadAsset<T>(path, [&](const nlohmann::json& json) {
    std::string error;
    std::shared_ptr<const T> loaded = load(json, &error);
    if (!loaded) LogWarning(std::string(what) + ": " + std::string(path) + ": " + error);
    return loaded;
  });
  // A failed parse was already logged inside the callback, so only a path that does not exist is
  // reported here; otherwise one bad resource would give two lines.
  if (!asset && !content.Exists(path)) LogWarning(std::string(what) + ": no data at '" + std::string(path) + "'");
  return asset;
}

}  // namespace

std::shared_ptr<const SkeletonData> LoadSkeletonData(Content& content, std::string_view path) {
  return LoadShared<SkeletonData>(content, path, "skeleton", &SkeletonData::Load);
}

std::shared_ptr<const EffectDef> LoadEffectDef(Content& content, std::string_view path) {
  return LoadShared<EffectDef>(content, path, "effect", &EffectDef::Load);
}

}  // namespace sluice
