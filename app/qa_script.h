// The QA driver's script: timed input and checks that play the real game as a player would.
// One command a line, '#' starts a comment; see the README for the language.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct QaCommand {
  enum class Kind {
    WaitFrames, WaitSeconds, WaitReal, Tap, Press, Move, Release, TapWorld, PressWorld, MoveWorld,
    KeyBack, KeyF2, KeyF3, KeyF12, Click, Dump, Screenshot, Expect, SetClock, AdvanceClock, PlayLevel, EditLevel, AddGems, FocusLost, FocusGained, PlayStage,
    PlayMiniGame,
  };
  Kind kind;
  int line = 0;
  double number = 0;  // frames, seconds, level number, gems
  float x = 0, y = 0;
  std::string text;   // file, object name, path, clock text
  std::string op;     // expect operator
  nlohmann::json value;  // expect value
};

// Parses a whole script; on a malformed line returns nothing and sets `error` naming the line.
std::optional<std::vector<QaCommand>> ParseQaScript(const std::string& source, std::string* error);

// Walks a snapshot by a path like "profile.diamond" or "layers.Bottom[0]"; null when absent.
const nlohmann::json* WalkPath(const nlohmann::json& root, const std::string& path);
// Compares a found value with an expected one by the operator; false for incomparable kinds.
bool CompareValues(const nlohmann::json& found, const std::string& op, const nlohmann::json& expected);
