// The SDL2 video back end: draws a DrawList in logical pixels onto a window of any size or, headless, onto an
// in-memory surface with SDL's software renderer, and turns SDL input into PlatformEvents. The logical
// screen has the output's shape and fills it (screen_fit.h).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/draw_list.h"
#include "engine/base/math.h"
#include "engine/render/frame_prefix_cache.h"
#include "engine/render/screen_fit.h"
#include "engine/render/software_raster.h"
#include "engine/render/triangle_replay_cache.h"
#include "engine/render/platform_event.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace sluice {

class TextCache;

inline constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Counters since the Video was opened, for tools and tests that check the work a frame does.
struct VideoStats {
  int frames = 0;
  int geometryCalls = 0;  // runs of triangles drawn (opaque and translucent apart)
  int replays = 0;        // headless: triangle commands played back as they were drawn before
  int textRenders = 0;    // strings rasterised by SDL_ttf (cache misses)
  int imageUploads = 0;
};

class Video {
 public:
  // A resizable window; null with `error` set on failure.
  static std::unique_ptr<Video> OpenWindow(const char* title, int windowW, int windowH, std::string* error);
  // No display: the software renderer on a pixelW x pixelH surface. Never initialises SDL video.
  static std::unique_ptr<Video> OpenHeadless(int pixelW, int pixelH, std::string* error);
  ~Video();
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;

  void Draw(const DrawList& list, Color clear);
  // The last frame drawn. A window redraws it for the capture, so the list given to that Draw must still
  // be there, unchanged (drawing a frame and saving it, as the game does, keeps it so).
  bool SavePng(const std::filesystem::path& file, std::string* error);
  void PollEvents(std::vector<PlatformEvent>& out);
  // The output in pixels (after high-density scaling) and the logical screen drawn onto it.
  Vec2 OutputPixels() const;
  Vec2 LogicalSize() const { return LogicalScreenSize(OutputPixels()); }

  // Replaces the DejaVu fonts; a path that cannot be opened is reported once and its text skipped.
  void SetFonts(const std::filesystem::path& regular, const std::filesystem::path& bold);
  // The current logical-to-output-pixel mapping.
  ScreenFit Mapping() const { return ScreenFit::For(OutputPixels()); }
  const VideoStats& Stats() const { return stats_; }

 private:
  struct ImageSlot {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  Video() = default;
  bool Init(std::string* error);
  void Render(const DrawList& list, Color clear);
  // With `record`, what it writes headless is also kept there.
  void DrawTriangles(const DrawList& list, const DrawCommand& command, const ScreenFit& fit, RasterRecording* record);
  void DrawTextItem(const DrawText& text, const ScreenFit& fit);
  void DrawImageItem(const DrawImage& image, int slot, const ScreenFit& fit);
  Vec2 WindowToLogical(float x, float y) const;
  PixelTarget Target() const;  // the headless surface

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless target
  SDL_Renderer* renderer_ = nullptr;
  bool videoInit_ = false, ttfInit_ = false;
  std::unique_ptr<TextCache> text_;
  std::vector<ImageSlot> images_;
  FramePrefixCache prefix_;
  TriangleReplayCache replay_;
  std::vector<RasterVertex> rasterBuffer_;
  std::vector<SDL_Vertex> vertexBuffer_;
  // A window's back buffer is undefined after present, so SavePng redraws the last frame from these.
  const DrawList* lastList_ = nullptr;
  Color lastClear_{0, 0, 0, 1};
  VideoStats stats_;
};

}  // namespace sluice
