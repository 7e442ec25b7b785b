// What a layer asks of the stack that made it: take it out (Close) and put it away once its close animation
// has ended. The stack hands itself to each layer it builds, so a layer never includes the stack.
#pragma once

class AbsUICanvas;

class LayerHost {
 public:
  virtual void HideLayer(AbsUICanvas* layer) = 0;
  virtual void CacheLayer(AbsUICanvas* layer) = 0;

 protected:
  ~LayerHost() = default;
};
