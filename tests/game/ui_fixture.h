// A headless engine on a scratch content folder holding the real UI templates plus small test layers, and
// a layer class that records the hooks the layer stack calls on it.
#pragma once

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "ui/abs_ui_canvas.h"
#include "ui/ui_canvas_controller.h"

// StartLayer, EnableLayer and DisableLayer run the base version and then record. The FirstLoad,
// Show, Reload and Hide hooks only record, so base behaviour in them does not run in these tests.
class RecordingLayer : public AbsUICanvas {
 public:
  // Static because the count has to outlive the destroyed layers; SetUp sets it back to 0 for each
  // test.
  static inline int destroyed = 0;
  std::vector<std::string> calls;
  int Count(const std::string& hook) const { return static_cast<int>(std::count(calls.begin(), calls.end(), hook)); }

  void StartLayer() override { AbsUICanvas::StartLayer(); calls.push_back("Start"); }
  void FirstLoadLayer() override { calls.push_back("FirstLoad"); }
  void ShowLayer() override { calls.push_back("Show"); }
  void EnableLayer() override { AbsUICanvas::EnableLayer(); calls.push_back("Enable"); }
  void ReloadLayer() override { calls.push_back("Reload"); }
  void DisableLayer() override { AbsUICanvas::DisableLayer(); calls.push_back("Disable"); }
  void HideLayer() override { calls.push_back("Hide"); }
  void DestroyLayer() override { ++destroyed; }
  // Recorded before the base call, because that call may close the layer and add entries of its
  // own.
  void ProcessBackButton() override { calls.push_back("Back"); AbsUICanvas::ProcessBackButton(); }
};

class UiFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    namespace fs = std::filesystem;
    const fs::path real = fs::path(SLUICE_TEST_DIR) / ".." / "content";
    content_ = dir_ / "content";
    // Both folders must exist before files go in, as copy_file does not create missing parents.
    fs::create_directories(content_ / "Test");
    fs::create_directories(content_ / "Data");
    // Working on a copy lets a test add or delete templates without touching the real content.
    fs::copy(real / "UI", content_ / "UI", fs::copy_options::recursive);
    fs::copy_file(real / "Data" / "DataUICanvas.json", content_ / "Data" / "DataUICanvas.json");
    auto registry = std::make_shared<sluice::ComponentRegistry>();
    sluice::RegisterEngineComponents(*registry);
    RegisterGameComponents(*registry);
    // Templates name components by type string, so this name must match the "type" written by
    // LayerTemplate.
    registry->Register<RecordingLayer>("RecordingLayer");
    // The engine made by the base SetUp goes first, so the two are never alive together.
    engine_.reset();
    engine_ = std::make_unique<sluice::Engine>(content_, registry);
    RecordingLayer::destroyed = 0;
    sluice::ClearRecentLogLines();
  }

  // A layer template with the given layer values, written as content "Test/<name>".
  static nlohmann::json LayerTemplate(const nlohmann::json& values = nlohmann::json::object()) {
    nlohmann::json layer = {{"type", "RecordingLayer"}, {"gContentAll", {{"ref", "Content"}}}};
    // Replaces whole keys, so a given value takes the place of the default above it.
    layer.update(values);
    nlohmann::json components = {{{"type", "UICanvas"}}, {{"type", "GraphicRaycaster"}}, layer};
    // Looked up after the merge, so the animator follows the layer's final animation type.
    if (layer.value("layerAnimType", "None") == "Popup") components.push_back({{"type", "PopupAnimator"}});
    return {{"name", "Layer"},
            {"position", {540, 960}},
            {"components", components},
            {"children", {{{"name", "Content"}, {"components", {{{"type", "CanvasGroup"}}}}}}}};
  }
  void WriteTemplate(const std::string& name, const nlohmann::json& templ) {
    // The stream is a temporary, so the file is closed and complete when this statement ends.
    std::ofstream(content_ / "Test" / (name + ".json")) << templ.dump(1);
  }

  // A scene's layer stack with the real template table and loading overlay; Start runs on the next frame.
  UICanvasController* SpawnController(const nlohmann::json& fields = nlohmann::json::object()) {
    nlohmann::json controller = {{"type", "UICanvasController"},
                                 {"data", "Data/DataUICanvas"},
                                 {"layerLoading", {{"ref", "Loading"}}}};
    // Applied last so that a test can override the defaults, or add fields such as firstLayer.
    controller.update(fields);
    sluice::GameObject* object =
        Spawn({{"name", "UI"},
               {"components", {controller}},
               {"children", {{{"template", "UI/Loading"}, {"name", "Loading"}}}}});
    // Since Start has not run yet, the caller can still change fields such as data.layers.
    return object->GetComponent<UICanvasController>();
  }
  // Gives null for a null layer or one of another class.
  static RecordingLayer* Recording(AbsUICanvas* layer) { return dynamic_cast<RecordingLayer*>(layer); }
  static bool LogHas(const std::string& line) {
    const auto& lines = sluice::RecentLogLines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; });
  }

  std::filesystem::path content_;
};
