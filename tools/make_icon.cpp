// Draws the game's icon: the blue slime from the skin content, posed in its idle animation and drawn by
// the engine's own renderer onto a transparent headless surface.
//   sluice_make_icon [--content-dir DIR] OUT.png [SIZE]   (SIZE in pixels, default 256)
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/base/command_line.h"
#include "engine/base/draw_list.h"
#include "engine/base/log.h"
#include "engine/render/render_pass.h"
#include "engine/render/video.h"
#include "engine/scene/engine.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/registry.h"

namespace {

// The camera frames the slime whole, centred, with a small margin.
const nlohmann::json kIconScene = nlohmann::json::parse(R"({
  "name": "Icon",
  "children": [
    {"name": "Camera", "tag": "MainCamera",
     "components": [{"type": "Camera", "orthographicSize": 1.6, "backgroundColor": "#00000000"}]},
    {"name": "Slime", "position": [0, -0.9, 0],
     "components": [{"type": "SkeletonAnimation", "skeletonData": "Skin/Blue/DataAsset_Blue",
                     "initialSkinName": "s0", "animationName": "idle"}]}
  ]
})");

constexpr int kPoseFrames = 30;  // into the idle loop, where the slime has settled from its setup pose

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path requested;
  std::vector<std::string> args;
  int size = 256;
  if (!sluice::CommandLine().ContentDir(requested).Positionals(args).Parse(argc, argv) || args.empty() ||
      args.size() > 2 || (args.size() == 2 && !sluice::ParseWhole(args[1], size, 16, 4096))) {
    std::cerr << "usage: sluice_make_icon [--content-dir DIR] OUT.png [SIZE 16..4096]\n";
    return 2;
  }
  const auto contentDir = sluice::FindContentDirOrSay(requested, "sluice_make_icon");
  if (!contentDir) return 2;
  std::string error;
  sluice::SetLogQuiet(true);
  auto video = sluice::Video::OpenHeadless(size, size, &error);
  if (!video) {
    std::cerr << "sluice_make_icon: " << error << "\n";
    return 1;
  }
  auto registry = std::make_shared<sluice::ComponentRegistry>();
  sluice::RegisterEngineComponents(*registry);
  sluice::Engine engine(*contentDir, registry);
  engine.SetScreenSize(video->OutputPixels());
  sluice::GameObject* scene = engine.Instantiate(kIconScene);
  for (int i = 0; i < kPoseFrames; ++i) engine.Frame(1.0f / 60.0f);
  auto* slime = scene ? scene->GetComponentInChildren<sluice::SkeletonAnimation>() : nullptr;
  if (!slime || !slime->skeleton()) {
    std::cerr << "sluice_make_icon: no slime skeleton in " << contentDir->string() << "\n";
    return 1;
  }
  sluice::DrawList frame;
  const sluice::Color clear = sluice::RenderPass::BuildFrame(engine, frame);
  video->Draw(frame, clear);
  if (!video->SavePng(args[0], &error)) {
    std::cerr << "sluice_make_icon: " << error << "\n";
    return 1;
  }
  return 0;
}
