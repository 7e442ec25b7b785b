// Checks every shipped level template: it builds, its references resolve, every component has what it
// needs, colours are set, nothing lies inside the level's catch area where liquid must rest, the catch area
// frames the picture so that liquid leaving it is removed, the level fits the narrowest window and a pulled
// pin ends either wholly in the picture or wholly out of it. Then the stage catalogue: every stage's level
// exists, every level is a stage once, and the catalogue is the layout of `DataShopController.Test()`. Then the
// mini-game's data: every ball, effect and shadow template it names builds and carries its component.
// Prints every fault with the file and the object; exits 1 on any.
//   sluice_validate [--content-dir DIR | DIR]   (the game's content folder when neither is given)
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "content_checks.h"
#include "engine/base/command_line.h"
#include "engine/base/log.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/registry.h"
#include "game/game_components.h"

int main(int argc, char** argv) {
  std::filesystem::path requested;
  std::vector<std::string> folder;  // the older spelling: the folder alone
  if (!sluice::CommandLine().ContentDir(requested).Positionals(folder).Parse(argc, argv) || folder.size() > 1 ||
      (!folder.empty() && !requested.empty())) {
    std::cerr << "usage: sluice_validate [--content-dir DIR | DIR]\n";
    return 2;
  }
  if (!folder.empty()) requested = folder[0];
  const auto found = sluice::FindContentDirOrSay(requested, "sluice_validate");
  if (!found) return 2;
  const std::string contentDir = found->string();
  sluice::SetLogQuiet(true);
  auto registry = std::make_shared<sluice::ComponentRegistry>();
  sluice::RegisterEngineComponents(*registry);
  RegisterGameComponents(*registry);
  sluice::Engine engine(contentDir, registry);
  int faults = 0, levels = 0;
  for (const auto& path : engine.content().List("Level")) {
    content_checks::Report report(contentDir + "/" + path + ".json", &std::cout);
    if (!engine.content().LoadJson(path)) {
      report.Fault(nullptr, "not valid JSON");
    } else {
      content_checks::CheckLevel(engine, path, report);
    }
    faults += report.faults();
    ++levels;
  }
  faults += content_checks::CheckCatalogue(engine, contentDir, std::cout);
  faults += content_checks::CheckMiniGame(engine, contentDir, std::cout);
  std::cout << levels << " level templates, " << faults << " faults\n";
  return faults == 0 && levels > 0 ? 0 : 1;
}
