// The template table of the layer stack: one layer template path per UICanvasKey value, from content.
#pragma once

#include <string>
#include <vector>

#include "core/ui_canvas_key.h"

struct DataUICanvas {
  std::vector<std::string> layers;  // index = UICanvasKey value; an empty entry has no template

  // Reads {"layers": ["UI/Lobby", "UI/Popup", ...]}; bad entries are logged and left empty.
  static DataUICanvas Load(const std::string& contentPath);
  // The template path for a key, or null when the key is outside the table or its entry is empty.
  const std::string* TemplateFor(UICanvasKey key) const;
};
