// Where the content folder is at run time, so an installed game never reads the checkout it was built from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sluice {

// The first of: `requested` (from --content-dir) when not empty, $SLUICE_CONTENT_DIR when set and not empty,
// <executable's folder>/../share/sluice/content when it exists (the installed layout), else the checkout's
// content folder this build was made from. A requested folder (flag or variable) that is missing or not a
// folder is an error: nothing, with `error` naming it.
std::optional<std::filesystem::path> FindContentDir(const std::filesystem::path& requested, std::string* error);

}  // namespace sluice
