// A last-in-first-out store of reusable objects (the object pool pattern). The pool never makes objects:
// an empty pool answers null and the caller builds one. Once its stack has grown to the most objects ever
// stored at once, taking and storing allocate nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace sluice {

template <class T>
class ObjectPooling {
 public:
  using Action = std::function<void(T*)>;

  ObjectPooling() = default;
  // `resetAction` runs on every object taken from the stack; `onetimeInitAction` runs (with null) each time
  // a request finds the stack empty.
  ObjectPooling(size_t initialCapacity, Action resetAction, Action onetimeInitAction)
      : m_resetAction(std::move(resetAction)), m_onetimeInitAction(std::move(onetimeInitAction)) {
    m_objectStack.reserve(initialCapacity);
  }

  // The most recently stored object, or null when none is stored.
  T* New() {
    if (!m_objectStack.empty()) {
      T* obj = m_objectStack.back();
      m_objectStack.pop_back();
      if (m_resetAction) m_resetAction(obj);
      return obj;
    }
    if (m_onetimeInitAction) m_onetimeInitAction(nullptr);
    return nullptr;
  }
  // No duplicate check: storing one object twice hands it out twice.
  void Store(T* obj) { m_objectStack.push_back(obj); }
  size_t Count() const { return m_objectStack.size(); }
  void Reserve(size_t capacity) { m_objectStack.reserve(capacity); }

 private:
  std::vector<T*> m_objectStack;
  Action m_resetAction;
  Action m_onetimeInitAction;
};

}  // namespace sluice
