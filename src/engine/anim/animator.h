// A tiny state-machine animator: named triggers start the motions registered for them (in code or by a
// component that builds them from content). Fired triggers are kept for tools and tests.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"

namespace sluice {

class Animator : public Component {
 public:
  void SetTrigger(const std::string& name) {
    fired_.push_back(name);
    if (auto it = motions_.find(name); it != motions_.end()) it->second();
  }
  void OnTrigger(const std::string& name, std::function<void()> motion) { motions_[name] = std::move(motion); }
  const std::vector<std::string>& firedTriggers() const { return fired_; }

 private:
  std::map<std::string, std::function<void()>> motions_;
  std::vector<std::string> fired_;
};

}  // namespace sluice
