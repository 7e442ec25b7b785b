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
  // During a call the entry is only blanked (and skipped), so the list being walked keeps its shape.
  void Remove(int id) {
    for (auto& e : entries_)
      if (e.id == id) e.fn = nullptr;
    Compact();
  }
  bool Empty() const { return Count() == 0; }
  size_t Count() const {
    size_t live = 0;
    for (auto& e : entries_) live += e.fn ? 1 : 0;
    return live;
  }
  void Clear() {
    for (auto& e : entries_) e.fn = nullptr;
    Compact();
  }
  // Calls every subscriber in the order added; one may unsubscribe itself (or another) while called, and
  // subscribers added meanwhile are called from the next time on. Allocates nothing for small callbacks.
  void Invoke(Args... args) const {
    ++invoking_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      if (!entries_[i].fn) continue;
      // A copy: the callback may add a subscriber and so move the list while it runs.
      const Fn fn = entries_[i].fn;
      fn(args...);
    }
    --invoking_;
    Compact();
  }

 private:
  struct Entry {
    int id;
    Fn fn;
  };
  void Compact() const {
    if (invoking_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
  }
  mutable std::vector<Entry> entries_;
  mutable int invoking_ = 0;
  int nextId_ = 1;
};

class EventManager : public sluice::Component {
 public:
  Multicast<USER_DATA_SIMPLE> SendUpdateBaseDataUser;
};
