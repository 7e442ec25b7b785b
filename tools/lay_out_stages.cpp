// Lays out the stage catalogue from the shipped levels, so that adding levels is one step:
//   sluice_lay_out_stages [--content-dir DIR]
// Every numbered level template `Level/Level{n}` goes into the director's `Levels` list (scenes/Start.json),
// in ascending order; the catalogue `listDataStage` (Data/DataShop.json) becomes the layout of
// `DataShopController.Test()` over as many stages as hold those levels with a mini-game level after every four
// (every fifth stage a mini-game level, the others the pin-pulling levels in order). Exits 1 when the mini-game data has fewer
// levels than the layout asks for.
#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/data_shop_controller.h"
#include "engine/base/command_line.h"

namespace {

using Json = nlohmann::ordered_json;

bool Read(const std::filesystem::path& file, Json& out) {
  std::ifstream in(file);
  if (!in) {
    std::cerr << "sluice_lay_out_stages: cannot read " << file.string() << "\n";
    return false;
  }
  out = Json::parse(in, nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    std::cerr << "sluice_lay_out_stages: " << file.string() << " is not a JSON object\n";
    return false;
  }
  return true;
}

bool Write(const std::filesystem::path& file, const Json& json) {
  std::ofstream out(file);
  out << json.dump(1) << "\n";
  if (!out) std::cerr << "sluice_lay_out_stages: cannot write " << file.string() << "\n";
  return static_cast<bool>(out);
}

// The numbers n of the files Level{n}.json in the level folder, ascending.
std::vector<int> LevelNumbers(const std::filesystem::path& folder) {
  std::vector<int> numbers;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("Level") || !name.ends_with(".json")) continue;
    const std::string digits = name.substr(5, name.size() - 5 - 5);
    int n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) continue;
    numbers.push_back(n);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// The director's component in the start scene: the object component that lists `Levels`.
Json* DirectorOf(Json& node) {
  if (auto c = node.find("components"); c != node.end() && c->is_array())
    for (auto& component : *c)
      if (component.is_object() && component.contains("Levels")) return &component;
  if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
    for (auto& child : *kids)
      if (Json* found = DirectorOf(child)) return found;
  if (auto objects = node.find("objects"); objects != node.end() && objects->is_array())
    for (auto& object : *objects)
      if (Json* found = DirectorOf(object)) return found;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path requested;
  if (!sluice::CommandLine().ContentDir(requested).Parse(argc, argv)) {
    std::cerr << "usage: sluice_lay_out_stages [--content-dir DIR]\n";
    return 2;
  }
  const auto content = sluice::FindContentDirOrSay(requested, "sluice_lay_out_stages");
  if (!content) return 2;
  const std::vector<int> levels = LevelNumbers(*content / "Level");
  if (levels.empty()) {
    std::cerr << "sluice_lay_out_stages: no level templates in " << (*content / "Level").string() << "\n";
    return 1;
  }
  Json start, shop, minigame;
  if (!Read(*content / "scenes/Start.json", start) || !Read(*content / "Data/DataShop.json", shop)) return 2;
  Json* director = DirectorOf(start);
  if (!director) {
    std::cerr << "sluice_lay_out_stages: the start scene has no director with a Levels list\n";
    return 2;
  }
  (*director)["Levels"] = levels;

  // Every four pin-pulling levels are followed by a mini-game level: 48 levels make 60 stages.
  const int puzzles = static_cast<int>(levels.size());
  const int stages = puzzles + puzzles / 4;
  DataShopController layout;
  layout.listDataStage.resize(static_cast<size_t>(stages));
  layout.Test();
  Json list = Json::array();
  for (const StageData& s : layout.listDataStage)
    list.push_back({{"stageType", static_cast<int>(s.stageType)}, {"indexLevelToLoad", s.indexLevelToLoad}});
  shop["listDataStage"] = list;

  if (!Write(*content / "scenes/Start.json", start) || !Write(*content / "Data/DataShop.json", shop)) return 2;
  const int games = stages / 5;
  std::cout << stages << " stages: " << puzzles << " pin-pulling levels, " << games << " mini-game levels\n";
  if (Read(*content / "Data/MiniGameResource.json", minigame)) {
    const auto have = minigame.contains("listLevels") && minigame["listLevels"].is_array() ? minigame["listLevels"].size() : 0;
    if (have < static_cast<size_t>(games)) {
      std::cerr << "sluice_lay_out_stages: the catalogue asks for " << games << " mini-game levels, "
                << "Data/MiniGameResource.json has " << have << "\n";
      return 1;
    }
  }
  return 0;
}
