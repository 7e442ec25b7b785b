/*
 * Loads the start scene and the shop data, replaces one list in each with values worked out from
 * the campaign order, and writes both back. Both files are parsed and the director is found before
 * either is written, so a failure up to that point leaves the disk unchanged. The mini-game count
 * is checked after the writes, so a shortage is reported on files already saved. Ordered JSON
 * keeps the keys in the order they were read.
 */
#include "stage_layout.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "core/data_shop_controller.h"
#include "engine/scene/content.h"
#include "flow/campaign_order.h"

namespace {

using Json = nlohmann::ordered_json;

bool Read(const std::filesystem::path& file, Json& out, std::ostream& err) {
  std::ifstream in(file);
  if (!in) {
    err << "sluice_lay_out_stages: cannot read " << file.string() << "\n";
    return false;
  }
  // With exceptions turned off by the last argument, malformed text yields a discarded value,
  // which the next check catches.
  out = Json::parse(in, nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    err << "sluice_lay_out_stages: " << file.string() << " is not a JSON object\n";
    return false;
  }
  return true;
}

bool Write(const std::filesystem::path& file, const Json& json, std::ostream& err) {
  std::ofstream out(file);
  out << json.dump(1) << "\n";
  if (!out) err << "sluice_lay_out_stages: cannot write " << file.string() << "\n";
  return static_cast<bool>(out);
}

// The director's component in the start scene: the object component that lists `Levels`.
Json* DirectorOf(Json& node) {
  // The search is depth-first and the first match wins: a node's own components, then its
  // children, then its objects. The result points into the caller's tree, so assigning through it
  // edits the loaded scene directly.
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

int LayOutStages(const std::filesystem::path& content, std::ostream& out, std::ostream& err) {
  sluice::Content files(content);
  const CampaignOrder order = ReadCampaignOrder(files);
  // Order faults do not stop the run; they only turn the final result into 1.
  for (const std::string& fault : order.faults) err << "sluice_lay_out_stages: " << fault << "\n";
  if (files.Exists("Data/Campaign"))
    for (int32_t n : order.unlisted)
      out << "Level/Level" << n << " is not in Data/Campaign's order: it plays after the levels listed there\n";
  const std::vector<int32_t>& levels = order.levels;
  if (levels.empty()) {
    err << "sluice_lay_out_stages: no level templates in " << (content / "Level").string() << "\n";
    return 1;
  }
  Json start, shop, minigame;
  if (!Read(content / "scenes/Start.json", start, err) || !Read(content / "Data/DataShop.json", shop, err)) return 2;
  Json* director = DirectorOf(start);
  if (!director) {
    err << "sluice_lay_out_stages: the start scene has no director with a Levels list\n";
    return 2;
  }
  (*director)["Levels"] = levels;

  // Every four pin-pulling levels are followed by a mini-game level: 48 levels make 60 stages.
  const int puzzles = static_cast<int>(levels.size());
  // Integer division ignores an incomplete group of four: 10 levels give 10 + 2 = 12 stages.
  const int stages = puzzles + puzzles / 4;
  DataShopController layout;
  layout.listDataStage.resize(static_cast<size_t>(stages));
  layout.Test();
  Json list = Json::array();
  for (const StageData& s : layout.listDataStage)
    list.push_back({{"stageType", static_cast<int>(s.stageType)}, {"indexLevelToLoad", s.indexLevelToLoad}});
  shop["listDataStage"] = list;

  if (!Write(content / "scenes/Start.json", start, err) || !Write(content / "Data/DataShop.json", shop, err)) return 2;
  // This equals puzzles / 4 even with levels left over: 10 levels make 12 stages, and 12 / 5 is 2.
  const int games = stages / 5;
  out << stages << " stages: " << puzzles << " pin-pulling levels, " << games << " mini-game levels\n";
  if (Read(content / "Data/MiniGameResource.json", minigame, err)) {
    // A missing or non-array list counts as zero levels, which still passes when fewer than four
    // pin-pulling levels exist.
    const auto have = minigame.contains("listLevels") && minigame["listLevels"].is_array() ? minigame["listLevels"].size() : 0;
    if (have < static_cast<size_t>(games)) {
      err << "sluice_lay_out_stages: the catalogue asks for " << games << " mini-game levels, "
                << "Data/MiniGameResource.json has " << have << "\n";
      return 1;
    }
  }
  return order.faults.empty() ? 0 : 1;
}
