// Any text given as a QA script is parsed or refused with a message, and every `expect` it holds walks and
// compares against a snapshot without failing.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "qa_script.h"

namespace {

const nlohmann::json& Snapshot() {
  static const nlohmann::json snapshot = nlohmann::json::parse(R"({
    "frame": 120, "time": 2.0, "scene": "Lobby",
    "profile": {"diamond": 250, "name": "player"},
    "analytics": ["start", "level_start"],
    "level": {"state": "playing", "result": null,
              "containers": [{"fill": 0.5, "full": false}], "pins": [{"kind": "point", "x": 1.5, "y": -2}]},
    "ui": {"stacks": {"Bottom": ["LOBBY"], "Middle": [], "Top": []}, "popup": null}
  })");
  return snapshot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto commands = ParseQaScript(std::string(reinterpret_cast<const char*>(data), size), &error);
  if (!commands) {
    if (error.empty()) __builtin_trap();  // a refusal always says which line and why
    return 0;
  }
  for (const QaCommand& c : *commands) {
    if (c.kind != QaCommand::Kind::Expect) continue;
    if (const nlohmann::json* found = WalkPath(Snapshot(), c.text)) CompareValues(*found, c.op, c.value);
  }
  return 0;
}
