/*
 * Picks a theme for a level and paints the scene with it. LevelTheme::Dress gets a name from
 * ChooseTheme, instantiates that template as the backdrop and hands the ThemeLook on its root to
 * Apply, which recolours the camera, ground, walls and side columns. Apply finds ground and walls
 * by searching the scene, so the level must exist before Dress is called. If no name is found or
 * the template does not build, Dress returns before any colour changes.
 */
#include "puzzle/theme.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/image.h"
#include "puzzle/pipe_ground_color_change.h"
#include "puzzle/pull_trigget_wall.h"

namespace {

constexpr int kLevelsPerTheme = 10;
constexpr std::string_view kLevelPrefix = "Level/Level";

std::string ThemePath(std::string_view name) { return "Themes/" + std::string(name); }

// Allows only letters, digits and '_', so a name holding '/' or '.' is refused before a path is
// built from it. The lambda takes unsigned char because isalnum is undefined for negative values.
bool WellFormedName(std::string_view name) {
  return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_';
  });
}

void Paint(sluice::ShapeRenderer& shape, sluice::Color top, sluice::Color bottom, sluice::Color outline) {
  shape.color = top;
  // Switched on here so that a shape set up with a flat colour shows the bottom colour too.
  shape.gradient = true;
  shape.colorBottom = bottom;
  shape.outlineColor = outline;
}

}  // namespace

void ThemeLook::Deserialize(sluice::FieldReader& r) {
  r.Field("skyTop", skyTop);
  r.Field("skyBottom", skyBottom);
  r.Field("groundColor", groundColor);
  r.Field("groundColorBottom", groundColorBottom);
  r.Field("groundOutline", groundOutline);
  r.Field("wallColor", wallColor);
  r.Field("wallColorBottom", wallColorBottom);
  r.Field("wallOutline", wallOutline);
  r.Field("columnTop", columnTop);
  r.Field("columnBottom", columnBottom);
  r.Field("columnEdge", columnEdge);
  r.Field("columnTouch", columnTouch);
  r.Field("columnTouchOutline", columnTouchOutline);
}

int LevelNumberOf(std::string_view levelContent) {
  if (!levelContent.starts_with(kLevelPrefix)) return -1;
  const std::string_view digits = levelContent.substr(kLevelPrefix.size());
  // from_chars accepts a leading minus, so this test is what turns away "Level/Level-3"; it also
  // refuses trailing text such as "Level/Level12b".
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
    return -1;
  int number = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // A run of digits too large for an int makes from_chars report an error, and the result is -1.
  return error == std::errc() && end == digits.data() + digits.size() ? number : -1;
}

std::string RotationTheme(const std::vector<std::string>& rotation, int place) {
  if (rotation.empty()) return "";
  // Subtracting 1 keeps the tenth level in the first block: place 10 gives 0 and place 11 gives 1.
  // With three themes, place 31 gives block 3, which wraps to the first theme.
  const int block = place < 1 ? 0 : (place - 1) / kLevelsPerTheme;
  return rotation[static_cast<size_t>(block) % rotation.size()];
}

bool ThemeExists(sluice::Content& content, std::string_view name) {
  if (!WellFormedName(name)) return false;
  const std::string path = ThemePath(name);
  if (!content.Exists(path)) return false;
  // Inspects the template's JSON instead of instantiating it, so asking whether a theme exists
  // adds nothing to the scene.
  const auto json = content.LoadJson(path);
  if (!json || !json->is_object()) return false;
  const auto components = json->find("components");
  if (components == json->end() || !components->is_array()) return false;
  return std::any_of(components->begin(), components->end(), [](const nlohmann::json& c) {
    return c.is_object() && c.value("type", std::string()) == "ThemeLook";
  });
}

std::string ThemeFieldFault(sluice::Content& content, const nlohmann::json* field) {
  // An absent field is no fault; callers must tell it apart from a usable one by checking the
  // pointer themselves.
  if (!field) return "";
  if (!field->is_string()) return "the theme field is not a theme's name";
  const std::string name = field->get<std::string>();
  if (!ThemeExists(content, name)) return "the theme '" + name + "' does not exist";
  return "";
}

std::string ChooseTheme(sluice::Content& content, const std::vector<std::string>& rotation,
                        const std::string& levelContent, int place) {
  if (const auto level = content.LoadJson(levelContent); level && level->is_object()) {
    const auto field = level->find("theme");
    // Points into the loaded level's JSON, so it is used only inside this block, and the name is
    // returned as a copy.
    const nlohmann::json* own = field != level->end() ? &*field : nullptr;
    // A faulty field is logged and falls through to the rotation below; an absent one falls
    // through silently.
    if (const std::string fault = ThemeFieldFault(content, own); !fault.empty())
      sluice::LogWarning("theme: " + levelContent + ": " + fault + "; its place in the campaign chooses it");
    else if (own)
      return own->get<std::string>();
  }
  // Without a campaign place the level's number stands in: "Level/Level12" takes the second theme
  // of the rotation. A path with no number gives -1, which RotationTheme treats as the first
  // block.
  const std::string byPlace = RotationTheme(rotation, place > 0 ? place : LevelNumberOf(levelContent));
  if (byPlace.empty()) {
    sluice::LogWarning("theme: no themes to choose from; the scene keeps its own look");
    return "";
  }
  // The rotation's own entries are checked as well, since a misspelt one would otherwise reach
  // Instantiate.
  if (!ThemeExists(content, byPlace)) {
    sluice::LogWarning("theme: the rotation names '" + byPlace + "', which does not exist; the scene keeps its own look");
    return "";
  }
  return byPlace;
}

void LevelTheme::Deserialize(sluice::FieldReader& r) {
  r.Field("themes", themes);
  r.Field("columns", columns);
}

void LevelTheme::Dress(const std::string& levelContent, int place) {
  const std::string name = ChooseTheme(engine().content(), themes, levelContent, place);
  if (name.empty()) return;
  // A root object of its own: the backdrop is world art, and this object lives on a screen canvas.
  sluice::GameObject* backdrop = engine().Instantiate(ThemePath(name));
  const ThemeLook* look = backdrop ? backdrop->GetComponent<ThemeLook>() : nullptr;
  if (!look) {
    sluice::LogWarning("theme: '" + name + "' did not build; the scene keeps its own look");
    return;
  }
  // Set only once the look has been found, so a failed attempt never records its name as the theme
  // worn.
  current_ = name;
  Apply(*look);
}

void LevelTheme::Apply(const ThemeLook& look) {
  if (sluice::Camera* camera = engine().mainCamera()) {
    camera->backgroundColor = look.skyTop;
    camera->backgroundGradient = true;
    camera->backgroundColorBottom = look.skyBottom;
  }
  for (PipeGroundColorChange* ground : engine().FindObjectsOfType<PipeGroundColorChange>(true))
    if (ground->sprShapeRender) Paint(*ground->sprShapeRender, look.groundColor, look.groundColorBottom, look.groundOutline);
  for (Pull_trigget_wall* wall : engine().FindObjectsOfType<Pull_trigget_wall>(true))
    if (auto* shape = wall->GetComponent<sluice::ShapeRenderer>()) Paint(*shape, look.wallColor, look.wallColorBottom, look.wallOutline);
  // A column: its own gradient, its edge toward the level, and round touches (bubbles, flakes, sparks).
  for (auto& ref : columns) {
    sluice::GameObject* column = ref.Get();
    if (!column) continue;
    if (auto* image = column->GetComponent<sluice::UIImage>()) {
      image->color = look.columnTop;
      image->gradient = true;
      image->colorBottom = look.columnBottom;
    }
    for (sluice::Transform* child : column->transform().children()) {
      auto* image = child->gameObject().GetComponent<sluice::UIImage>();
      if (!image) continue;
      // The name is tested first, so a child called "Edge" gets the edge colour even if it is a
      // circle. Children that are neither keep their own colours.
      if (child->gameObject().name == "Edge") {
        image->color = look.columnEdge;
      } else if (image->shape == sluice::UIImage::Shape::Circle) {
        image->color = look.columnTouch;
        image->outlineColor = look.columnTouchOutline;
      }
    }
  }
}
