// Keeps what the triangle commands that stay the same from frame to frame wrote, and plays it back in their
// place: the pins, walls and cups of a level, drawn over liquid and characters that move, then cost a pass over
// their pixels instead of a rasterisation. A command is recorded once it has come back unchanged, so what
// changes every frame costs nothing extra, and a recording not played in a frame is let go.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/software_raster.h"

namespace sluice {

class TriangleReplayCache {
 public:
  TriangleReplayCache();
  void BeginFrame();
  // What to play for a command; `key` names the command and everything else that decides its pixels.
  const RasterRecording* Find(uint64_t key, PixelTarget target);
  // Where to record a command Find had nothing for, as it is drawn; null when it is not worth it.
  RasterRecording* Record(uint64_t key, PixelTarget target);
  // Lets go of the recordings this frame did not play.
  void EndFrame();

 private:
  struct Entry {
    uint64_t key = 0;
    bool used = false, live = false;
    bool tooLarge = false;  // drawn far over itself, the command records more than it saves
    RasterRecording recording;
  };
  static constexpr int kMaxRecordings = 32;
  std::vector<Entry> entries_;
  std::vector<uint64_t> seen_, seenBefore_;  // keys drawn this frame and the frame before
};

}  // namespace sluice
