/*
 * Loads the table of layer templates from JSON and looks paths up by key. A file that cannot be
 * loaded or has the wrong shape gives an empty table, for which every lookup returns null.
 */
#include "ui/data_ui_canvas.h"

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"

DataUICanvas DataUICanvas::Load(const std::string& contentPath) {
  DataUICanvas table;
  auto json = sluice::Engine::Get().content().LoadJson(contentPath);
  if (!json) return table;
  if (!json->is_object() || !json->contains("layers") || !(*json)["layers"].is_array()) {
    sluice::LogWarning("ui: " + contentPath + ": expected {\"layers\": [...]}; no layer templates");
    return table;
  }
  for (const auto& entry : (*json)["layers"]) {
    if (entry.is_string()) {
      table.layers.push_back(entry.get<std::string>());
    } else {
      sluice::LogWarning("ui: " + contentPath + ": layer " + std::to_string(table.layers.size()) +
                         " is not a template path; left empty");
      // The empty entry holds the slot, because dropping it would shift every later path to the
      // wrong key.
      table.layers.emplace_back();
    }
  }
  return table;
}

const std::string* DataUICanvas::TemplateFor(UICanvasKey key) const {
  const int index = static_cast<int>(key);
  // Covers negative keys, keys past the end and blank entries alike.
  if (index < 0 || index >= static_cast<int>(layers.size()) || layers[index].empty()) return nullptr;
  return &layers[index];
}
