// The event hub: tells screens which simple profile value just changed.
#pragma once

#include <functional>
#include <vector>

#include "core/user_data_simple.h"
#include "engine/scene/game_object.h"

// A multicast callback list; subscribers remove themselves with the id Add returned.
template <class... Args>
class Multicast {
 public:
  using Fn = std::function<void(Args...)>;
  int Add(Fn fn) {
    entries_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void Remove(int id) { std::erase_if(entries_, [id](auto& e) { return e.id == id; }); }
  bool Empty() const { return entries_.empty(); }
  size_t Count() const { return entries_.size(); }
  void Clear() { entries_.clear(); }
  // Calls every subscriber in the order added; one may unsubscribe itself (or another) while called.
  void Invoke(Args... args) const {
    auto snapshot = entries_;
    for (auto& e : snapshot) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Fn fn;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

class EventManager : public sluice::Component {
 public:
  Multicast<USER_DATA_SIMPLE> SendUpdateBaseDataUser;
};
