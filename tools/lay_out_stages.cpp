// Lays out the stage catalogue from the shipped levels, so that adding levels is one step:
//   sluice_lay_out_stages [--content-dir DIR]
// Every numbered level template `Level/Level{n}` goes into the director's `Levels` list (scenes/Start.json),
// in ascending order; the catalogue `listDataStage` (Data/DataShop.json) becomes the layout of
// `DataShopController.Test()` over as many stages as hold those levels with a mini-game level after every four
// (every fifth stage a mini-game level, the others the pin-pulling levels in order). Exits 1 when the mini-game data has fewer
// levels than the layout asks for.
#include <filesystem>
#include <iostream>

#include "engine/base/command_line.h"
#include "stage_layout.h"

int main(int argc, char** argv) {
  std::filesystem::path requested;
  if (!sluice::CommandLine().ContentDir(requested).Parse(argc, argv)) {
    std::cerr << "usage: sluice_lay_out_stages [--content-dir DIR]\n";
    return 2;
  }
  const auto content = sluice::FindContentDirOrSay(requested, "sluice_lay_out_stages");
  if (!content) return 2;
  return LayOutStages(*content, std::cout, std::cerr);
}
