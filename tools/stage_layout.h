// The catalogue's lay-out (sluice_lay_out_stages, and the level editor when it saves a new level): every
// numbered level template `Level/Level{n}` goes into the director's `Levels` list (scenes/Start.json) in the
// campaign's order (Data/Campaign, see flow/campaign_order.h), and `listDataStage` (Data/DataShop.json) becomes the layout of `DataShopController.Test()`
// with a mini-game level after every four pin-pulling levels.
#pragma once

#include <filesystem>
#include <iosfwd>

// Rewrites both files in the content folder `content`; prints the summary to `out` and faults to `err`.
// Returns 0; 1 when there are no levels, too few mini-game levels or entries of the campaign order that were
// skipped; 2 when a file cannot be read or written.
int LayOutStages(const std::filesystem::path& content, std::ostream& out, std::ostream& err);
