/*
 * Builds one play order from the numbered level contents and the list in `Data/Campaign`.
 * NumberedLevels gives the sorted numbers that exist; ReadCampaignOrder tests the list's entries
 * against them, keeps the good ones and appends the levels left over. A bad entry costs only
 * itself and adds a line to `faults`, which is returned for the caller to log. CampaignPlace looks
 * a number up in the finished list.
 */
#include "flow/campaign_order.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/log.h"
#include "engine/scene/content.h"

std::vector<int32_t> NumberedLevels(const sluice::Content& content) {
  std::vector<int32_t> numbers;
  for (const auto& path : content.List("Level")) {
    const std::string name = path.substr(path.find('/') + 1);
    // Size 5 is the bare word "Level"; the digit search starts right after it, so "Level12b" is
    // passed over without a log line.
    if (!name.starts_with("Level") || name.size() == 5 ||
        name.find_first_not_of("0123456789", 5) != std::string::npos)
      continue;
    int32_t number = 0;
    const auto [end, error] = std::from_chars(name.data() + 5, name.data() + name.size(), number);
    // With only digits left, from_chars fails on overflow alone, such as 2147483648.
    if (error != std::errc{} || end != name.data() + name.size()) {
      sluice::LogWarning("director: level content '" + path + "' has a number too large for a level; skipped");
      continue;
    }
    numbers.push_back(number);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

CampaignOrder ReadCampaignOrder(sluice::Content& content) {
  CampaignOrder order;
  const std::vector<int32_t> exist = NumberedLevels(content);
  std::set<int32_t> placed;
  if (content.Exists("Data/Campaign")) {
    const auto json = content.LoadJson("Data/Campaign");
    const nlohmann::json* list = json && json->is_object() && json->contains("order") ? &(*json)["order"] : nullptr;
    if (!list || !list->is_array()) {
      order.faults.push_back("Data/Campaign has no `order` list of level numbers; levels play in ascending order");
    } else {
      for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string where = "Data/Campaign order[" + std::to_string(i) + "]";
        if (!entry.is_number_integer()) {
          order.faults.push_back(where + " is not a level number; skipped");
          continue;
        }
        const int64_t n = entry.get<int64_t>();
        // The range test comes first because the cast would wrap: 4294967297 would become 1 and
        // could pass as an existing level. The search relies on `exist` being sorted.
        if (n < 0 || n > INT32_MAX || !std::binary_search(exist.begin(), exist.end(), static_cast<int32_t>(n))) {
          order.faults.push_back(where + " names Level/Level" + std::to_string(n) + ", which does not exist; skipped");
          continue;
        }
        if (!placed.insert(static_cast<int32_t>(n)).second) {
          order.faults.push_back(where + " lists Level/Level" + std::to_string(n) + " again; skipped");
          continue;
        }
        order.levels.push_back(static_cast<int32_t>(n));
      }
    }
  }
  // With levels 1 to 4 and order [3, 1, 3, 9], `levels` holds 3, 1 here and 2, 4 follow; the
  // second 3 and the 9 are faults.
  for (int32_t n : exist)
    if (!placed.contains(n)) order.unlisted.push_back(n);
  order.levels.insert(order.levels.end(), order.unlisted.begin(), order.unlisted.end());
  return order;
}

int CampaignPlace(const std::vector<int32_t>& levels, int32_t levelNumber) {
  const auto at = std::find(levels.begin(), levels.end(), levelNumber);
  // Adding 1 leaves 0 free to mean "not listed".
  return at == levels.end() ? 0 : static_cast<int>(at - levels.begin()) + 1;
}
