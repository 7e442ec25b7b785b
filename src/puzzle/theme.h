// Level themes: a backdrop (sky, far shapes, a few moving touches) and a material set for the ground, the
// turning walls and the landscape side columns. A theme is the template "Themes/<Name>" whose root carries a
// ThemeLook; its children are the backdrop art. Themes are looks only: nothing here touches a collider.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sluice {
class Content;
}

// The colours a theme gives the level's pieces.
class ThemeLook : public sluice::Component {
 public:
  sluice::Color skyTop{0.80f, 0.94f, 0.98f, 1};
  sluice::Color skyBottom{0.56f, 0.82f, 0.92f, 1};
  sluice::Color groundColor{0.36f, 0.27f, 0.21f, 1};
  sluice::Color groundColorBottom{0.27f, 0.21f, 0.16f, 1};
  sluice::Color groundOutline{0.20f, 0.15f, 0.12f, 1};
  sluice::Color wallColor{0.43f, 0.34f, 0.26f, 1};
  sluice::Color wallColorBottom{0.36f, 0.27f, 0.21f, 1};
  sluice::Color wallOutline{0.20f, 0.15f, 0.10f, 1};
  sluice::Color columnTop{0.36f, 0.70f, 0.88f, 1};
  sluice::Color columnBottom{0.14f, 0.40f, 0.62f, 1};
  sluice::Color columnEdge{0.11f, 0.31f, 0.56f, 1};
  sluice::Color columnTouch{1, 1, 1, 0.19f};
  sluice::Color columnTouchOutline{1, 1, 1, 0.44f};

  void Deserialize(sluice::FieldReader& reader) override;
};

// The theme a level wears: its own `theme` field when that names a theme, else the rotation's entry for its
// place in the campaign (ten levels a theme, wrapping past the last), so the look changes every ten levels
// played whatever the files' numbers. Bad names are logged and the place's theme used.
class LevelTheme : public sluice::Component {
 public:
  std::vector<std::string> themes;                 // the rotation, in order
  std::vector<sluice::Ref<sluice::GameObject>> columns;  // the landscape side columns

  // Dresses the level just created from `levelContent` ("Level/Level12"), the `place`-th level of the campaign
  // (0 when the campaign does not list it: its number stands in): sky, backdrop, ground, walls.
  void Dress(const std::string& levelContent, int place);
  // The theme worn now; empty before Dress or when no theme could be loaded.
  const std::string& current() const { return current_; }

  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void Apply(const ThemeLook& look);

  std::string current_;
};

// The level number of a level content path ("Level/Level12" → 12), or -1 for any other path.
int LevelNumberOf(std::string_view levelContent);
// The rotation's theme for a place in the campaign: places 1-10 the first, 11-20 the second, ...; places below
// 1 take the first. Empty for an empty rotation.
std::string RotationTheme(const std::vector<std::string>& rotation, int place);
// Whether `name` is a well-formed theme name (letters, digits, '_') whose template exists and carries a
// ThemeLook at its root.
bool ThemeExists(sluice::Content& content, std::string_view name);
// Why a level's own `theme` field (null when absent) cannot be used, or empty when it is absent or names a
// theme.
std::string ThemeFieldFault(sluice::Content& content, const nlohmann::json* field);
// The theme a level wears, as LevelTheme::Dress chooses it; each bad name is logged.
std::string ChooseTheme(sluice::Content& content, const std::vector<std::string>& rotation,
                        const std::string& levelContent, int place);
