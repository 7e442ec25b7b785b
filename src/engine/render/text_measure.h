// The UI kit's text measure over SDL_ttf and the fonts the video draws with: lines broken as the text
// cache breaks them, at the size rounded to whole pixels; a block is as high as its lines' spacing and one em.
#pragma once

#include <filesystem>

namespace sluice {

// Installs the measure (SetTextMeasure) over these fonts; SDL_ttf must be started. Fonts are opened on use.
void StartTextMeasure(const std::filesystem::path& regular, const std::filesystem::path& bold);
// Closes its fonts and removes the measure, before SDL_ttf stops.
void StopTextMeasure();

}  // namespace sluice
