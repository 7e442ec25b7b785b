// The order in which the campaign plays its pin-pulling levels. `Data/Campaign`'s `order` lists level numbers
// (n of "Level/Level{n}") in play order, so the levels can be arranged for a rising curve whatever their file
// numbers; a numbered level it leaves out (a level just made in the editor) plays after them, ascending.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sluice {
class Content;
}

struct CampaignOrder {
  std::vector<int32_t> levels;      // the director's `Levels`, in play order
  std::vector<int32_t> unlisted;    // levels that exist but `order` leaves out (appended to `levels`)
  std::vector<std::string> faults;  // what in `order` was skipped, and why
};

// Reads the order against the level contents that exist; a missing `Data/Campaign` means ascending order.
CampaignOrder ReadCampaignOrder(sluice::Content& content);

// The numbers n of the contents "Level/Level{n}", ascending; names that are not a level's number are left out,
// and a number too large for a level is logged and skipped.
std::vector<int32_t> NumberedLevels(const sluice::Content& content);

// A level's place in the campaign (1 for the first level played), or 0 when `levels` does not list it.
int CampaignPlace(const std::vector<int32_t>& levels, int32_t levelNumber);
