// The content checks of sluice_validate, for the validator and for the level editor, which shows them on the
// level being edited: a level template (it builds, its references resolve, every component has what it
// needs: a measuring cup a reachable band below its brim, a figure who must stay dry a trigger and both looks, a
// seesaw a dynamic plank on a stand, a bucket a kinematic body whose hold carries it empty, a fan a trigger over
// its stream, a mix two liquids on the source it makes, every cup a liquid some source gives; its own theme names
// a theme; colours are set, nothing lies inside the catch area, the catch area frames the picture, the level
// fits the narrowest window, a pulled pin ends wholly in or out of the picture), the stage catalogue and the
// mini-game's data.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace sluice {
class Engine;
class GameObject;
}  // namespace sluice

namespace content_checks {

struct Finding {
  std::string object;  // the object's path from the level root ("Level3/Pins/Pin1"), "-" for the file
  std::string message;
};

// The faults found in one file; each is also printed as "FILE: OBJECT: MESSAGE" when given a stream.
class Report {
 public:
  explicit Report(std::string file, std::ostream* out = nullptr) : file_(std::move(file)), out_(out) {}
  void Fault(const sluice::GameObject* o, const std::string& message);
  int faults() const { return static_cast<int>(findings_.size()); }
  const std::vector<Finding>& findings() const { return findings_; }

 private:
  std::string file_;
  std::ostream* out_;
  std::vector<Finding> findings_;
};

// Checks a level built from its template (left as it is).
void CheckLevelObject(sluice::Engine& engine, sluice::GameObject* root, Report& report);
// Builds the level template at `path`, checks it and destroys it (runs a frame: outside the game's loop only).
void CheckLevel(sluice::Engine& engine, const std::string& path, Report& report);
// The catalogue and the mini-game's data; each prints its faults and a summary to `out`, returns the faults.
int CheckCatalogue(sluice::Engine& engine, const std::string& contentDir, std::ostream& out);
int CheckMiniGame(sluice::Engine& engine, const std::string& contentDir, std::ostream& out);

}  // namespace content_checks
