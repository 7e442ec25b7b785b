/*
 * Keeps one process-wide table of layer names and a symmetric collision matrix, stored as one
 * 32-bit mask per layer. Loading resets the table, places names by their position in the list,
 * then clears the bits of the ignored pairs, which are looked up among the names just placed.
 * Ignoring or restoring a pair and resetting raise a version number that callers can compare to
 * notice a change. Adding a name does not, since the new layer takes over the row its index
 * already has.
 */
#include "engine/physics/layers.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/scene/content.h"

namespace sluice {
namespace {

struct LayerTable {
  std::array<std::string, Layers::kCount> names;
  std::array<uint32_t, Layers::kCount> collidesWith;  // row `i`: the layers layer i collides with
  // Only ever counts up, even across Reset, so a number remembered from before a reload differs
  // from the current one.
  uint32_t version = 0;
};

LayerTable& Table() {
  static LayerTable table = [] {
    LayerTable t;
    t.names[0] = "Default";
    t.collidesWith.fill(~0u);
    return t;
  }();
  return table;
}

bool InRange(int layer) { return layer >= 0 && layer < Layers::kCount; }

// A content value as a log line shows it: long ones cut, so a hostile file cannot flood the log.
std::string Shown(const nlohmann::json& value) {
  constexpr size_t kShown = 80;
  std::string text = value.dump();
  return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  const auto& names = Table().names;
  for (int i = 0; i < kCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) { return InRange(layer) ? Table().names[layer] : ""; }

int Layers::Add(std::string_view name) {
  if (int existing = NameToLayer(name); existing >= 0) return existing;
  auto& names = Table().names;
  // An empty name marks a free index. The search starts at 1 because index 0 belongs to "Default".
  for (int i = 1; i < kCount; ++i)
    if (names[i].empty()) {
      names[i] = std::string(name);
      return i;
    }
  LogWarning("physics: no room for layer '" + std::string(name) + "'; using Default");
  return 0;
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  // An unknown name gives -1, for which Bit returns 0, so it adds nothing to the mask.
  for (auto n : names) mask |= Bit(NameToLayer(n));
  return mask;
}

bool Layers::Collide(int a, int b) {
  if (!InRange(a) || !InRange(b)) return true;
  // Reading row `a` alone is enough, because IgnoreCollision writes both rows of a pair.
  return (Table().collidesWith[a] >> b) & 1u;
}

void Layers::IgnoreCollision(int a, int b, bool ignore) {
  if (!InRange(a) || !InRange(b)) return;
  auto& rows = Table().collidesWith;
  // Both rows change together to keep the matrix symmetric: ignoring 1 and 2 clears bit 2 of row 1
  // and bit 1 of row 2. With a == b, the layer stops colliding with itself.
  if (ignore) {
    rows[a] &= ~(1u << b);
    rows[b] &= ~(1u << a);
  } else {
    rows[a] |= 1u << b;
    rows[b] |= 1u << a;
  }
  ++Table().version;
}

uint32_t Layers::CollisionMask(int layer) { return InRange(layer) ? Table().collidesWith[layer] : ~0u; }

uint32_t Layers::matrixVersion() { return Table().version; }

void Layers::Reset() {
  LayerTable& t = Table();
  t.names.fill("");
  t.names[0] = "Default";
  t.collidesWith.fill(~0u);
  ++t.version;
}

void Layers::Load(const nlohmann::json& description, std::string_view where) {
  Reset();
  const std::string source(where);
  auto bad = [&](const std::string& what) { LogWarning("physics layers: " + source + ": " + what + "; skipped"); };
  if (!description.is_object()) {
    bad("expected {\"layers\": [...], \"ignore\": [...]}");
    return;
  }
  auto& names = Table().names;
  if (auto layers = description.find("layers"); layers != description.end()) {
    if (!layers->is_array()) {
      bad("'layers' is not a list");
    } else {
      // A name's index is its place in the list: a bad entry leaves its index free rather than shift the rest.
      for (size_t i = 0; i < layers->size(); ++i) {
        const nlohmann::json& entry = (*layers)[i];
        const std::string at = "layer " + std::to_string(i);
        if (i >= static_cast<size_t>(kCount)) {
          // Reported once for the whole excess, then the loop ends: 34 entries log "2 past the
          // last".
          bad("more than " + std::to_string(kCount) + " layers: " + std::to_string(layers->size() - kCount) +
              " past the last");
          break;
        }
        // An empty string is refused because the table uses it to mark a free index.
        if (!entry.is_string() || entry.get<std::string>().empty()) {
          bad(at + " is not a name: " + Shown(entry));
          continue;
        }
        const std::string name = entry.get<std::string>();
        if (i == 0) {
          if (name != "Default") bad("layer 0 is always \"Default\", not '" + name + "'");
          continue;
        }
        // Only earlier entries are in the table at this point, so the first use of a name keeps
        // its index and the later one is left free.
        if (NameToLayer(name) >= 0) {
          bad(at + ": '" + name + "' is listed twice");
          continue;
        }
        names[i] = name;
      }
    }
  }
  // Runs after the names are placed, since pairs are resolved through them. Without a usable
  // 'layers' list only "Default" can be matched.
  if (auto ignore = description.find("ignore"); ignore != description.end()) {
    if (!ignore->is_array()) {
      bad("'ignore' is not a list");
      return;
    }
    for (const nlohmann::json& pair : *ignore) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        bad("an ignored pair is not two layer names: " + Shown(pair));
        continue;
      }
      const int a = NameToLayer(pair[0].get<std::string>());
      const int b = NameToLayer(pair[1].get<std::string>());
      if (a < 0 || b < 0) {
        bad("an ignored pair names a layer not in 'layers': " + Shown(pair));
        continue;
      }
      IgnoreCollision(a, b);
    }
  }
}

void Layers::LoadFromContent(Content& content) {
  if (!content.Exists(kContentPath)) {
    Reset();
    return;
  }
  auto description = content.LoadJson(kContentPath);  // an unreadable file is logged by the content cache
  if (description) Load(*description, std::string(kContentPath) + ".json");
  else Reset();
}

}  // namespace sluice
