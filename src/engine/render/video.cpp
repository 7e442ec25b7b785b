/*
 * Draws a DrawList through SDL, either into a window or into a memory surface. Render walks the
 * commands in order and sends triangles, text and images to their own methods, each of which maps
 * logical positions to pixels with the same ScreenFit. Whether `surface_` is set decides the path:
 * headless frames restore a kept prefix, replay unchanged triangle commands and rasterise the rest
 * on the CPU, while a window hands its geometry to SDL. Headless code writes the surface directly,
 * so SDL's queue must be flushed before each such access to keep the drawing order.
 */
#include "engine/render/video.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "engine/render/draw_command_hash.h"
#include "engine/render/software_raster.h"
#include "engine/render/text_cache.h"
#include "engine/render/text_measure.h"

namespace sluice {
namespace {

// NaN and infinities become 0 before the clamp, because clamp would pass NaN on to the integer
// cast. A channel of 0.5 gives 127.5 and rounds to 128.
Uint8 ToByte(float channel) {
  // Rounds half away from zero like lround, without its call: in double, v + 0.5 is exact for any float.
  const float v = std::clamp(std::isfinite(channel) ? channel : 0.0f, 0.0f, 1.0f) * 255.0f;
  return static_cast<Uint8>(static_cast<double>(v) + 0.5);
}
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Call it straight after the SDL call that failed, before another one replaces SDL's error text. A
// null `error` drops the message.
void SetError(std::string* error, const std::string& message) {
  if (error) *error = message + ": " + SDL_GetError();
}

// SDL_image keeps no init count; its PNG support is loaded once for the process.
void EnsureImageInit() {
  static const bool ready = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  (void)ready;
}

}  // namespace

// Each early return destroys the half-built Video, and its destructor releases just what was set
// so far, so no failure path cleans up by hand.
std::unique_ptr<Video> Video::OpenWindow(const char* title, int windowW, int windowH, std::string* error) {
  if (windowW <= 0 || windowH <= 0) {
    if (error) *error = "the window size must be positive";
    return nullptr;
  }
  std::unique_ptr<Video> video(new Video());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    SetError(error, "cannot start SDL video");
    return nullptr;
  }
  // Set only once the subsystems have started, so the destructor's quit balances a start that
  // succeeded.
  video->videoInit_ = true;
  // With no display to reach SDL falls back to a driver that shows nothing: that is no window, unless the
  // driver was asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!SDL_getenv("SDL_VIDEODRIVER") && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    if (error) {
      auto variable = [](const char* name) {
        const char* value = SDL_getenv(name);
        return std::string(name) + (value ? "=" + std::string(value) : std::string(" unset"));
      };
      *error = "no display to open a window on (" + variable("DISPLAY") + ", " + variable("WAYLAND_DISPLAY") + ")";
    }
    return nullptr;
  }
  video->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowW, windowH,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!video->window_) {
    SetError(error, "cannot create the window");
    return nullptr;
  }
  video->renderer_ = SDL_CreateRenderer(video->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Without an accelerated renderer the window still opens on SDL's software one. `surface_` stays
  // null even then, so Render treats it as a window, not as headless.
  if (!video->renderer_) video->renderer_ = SDL_CreateRenderer(video->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!video->renderer_) {
    SetError(error, "cannot create a renderer");
    return nullptr;
  }
  if (!video->Init(error)) return nullptr;
  return video;
}

std::unique_ptr<Video> Video::OpenHeadless(int pixelW, int pixelH, std::string* error) {
  if (pixelW <= 0 || pixelH <= 0) {
    if (error) *error = "the surface size must be positive";
    return nullptr;
  }
  std::unique_ptr<Video> video(new Video());
  // The format is fixed because Target hands these pixels to the rasteriser as 32-bit ARGB. SDL's
  // video subsystem isn't started here: the renderer needs only memory, and `videoInit_` stays
  // false.
  video->surface_ = SDL_CreateRGBSurfaceWithFormat(0, pixelW, pixelH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!video->surface_) {
    SetError(error, "cannot create the frame surface");
    return nullptr;
  }
  video->renderer_ = SDL_CreateSoftwareRenderer(video->surface_);
  if (!video->renderer_) {
    SetError(error, "cannot create the software renderer");
    return nullptr;
  }
  if (!video->Init(error)) return nullptr;
  video->prefix_.Reserve(pixelW, pixelH);
  return video;
}

// Needs `renderer_` already set, and starts SDL_ttf before anything that opens fonts.
bool Video::Init(std::string* error) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (TTF_Init() != 0) {
    if (error) *error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return false;
  }
  ttfInit_ = true;
  EnsureImageInit();
  text_ = std::make_unique<TextCache>(renderer_);
  text_->SetFonts(kRegularFontPath, kBoldFontPath);
  StartTextMeasure(kRegularFontPath, kBoldFontPath);
  return true;
}

// The order matters: fonts close before TTF_Quit, textures go before the renderer that owns them,
// and the renderer goes before the surface or window it draws to.
Video::~Video() {
  if (ttfInit_) StopTextMeasure();
  text_.reset();
  for (ImageSlot& slot : images_) SDL_DestroyTexture(slot.texture);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (ttfInit_) TTF_Quit();
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The cache that draws and the measure that lays out change together, or text would be fitted with
// one font and drawn with another. The measure is one for the process, so the latest call decides
// its fonts.
void Video::SetFonts(const std::filesystem::path& regular, const std::filesystem::path& bold) {
  text_->SetFonts(regular, bold);
  StartTextMeasure(regular, bold);
}

Vec2 Video::OutputPixels() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Video::Draw(const DrawList& list, Color clear) {
  Render(list, clear);
  ++stats_.frames;
  if (window_) {
    // Kept by pointer, not copied: in a window the list must stay alive until the next Draw if
    // SavePng is to be called, since that draws it again.
    lastList_ = &list;
    lastClear_ = clear;
    SDL_RenderPresent(renderer_);
  }
}

void Video::Render(const DrawList& list, Color clear) {
  const ScreenFit fit = Mapping();
  const SDL_Color background = ToSdl(clear);
  // Headless, a frame starts from the kept pixels of the commands it shares with the frames before.
  int start = 0;
  uint64_t setting = 0;
  if (surface_) {
    // Packs the clear colour and surface size into one number, so a change in either gives another
    // setting. Opaque black at 800 by 600 gives 0x02580320FF000000: height, width, alpha, then
    // blue, green and red.
    setting = static_cast<uint64_t>(background.r) | background.g << 8 | background.b << 16 |
                             static_cast<uint64_t>(background.a) << 24 | static_cast<uint64_t>(surface_->w) << 32 |
                             static_cast<uint64_t>(surface_->h) << 48;
    // The result is the index of the first command still to draw: 3 means that commands 0 to 2 are
    // already in the kept pixels.
    start = prefix_.Begin(list, setting);
  }
  if (start > 0) {
    // Draws still queued in SDL must land before the restore, or they would come out on top of the
    // restored pixels.
    SDL_RenderFlush(renderer_);
    prefix_.Restore(Target());
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The clear keeps its alpha, so a headless surface can start transparent (the icon); cameras clear opaque.
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }

  // Slots follow an image's index in the list and are never shrunk, so the same index can reuse
  // its texture from frame to frame.
  if (images_.size() < list.Images().size()) images_.resize(list.Images().size());
  if (surface_) replay_.BeginFrame();
  const auto& commands = list.Commands();
  // Runs one step past the last command, so that a keep point equal to the command count is
  // reached too. At step i, commands 0 to i - 1 have been drawn.
  for (int i = start; i <= static_cast<int>(commands.size()); ++i) {
    if (surface_ && i == prefix_.KeepAfter()) {
      SDL_RenderFlush(renderer_);
      prefix_.Keep(Target());
    }
    if (i == static_cast<int>(commands.size())) break;
    const DrawCommand& command = commands[i];
    switch (command.kind) {
      case DrawCommand::Kind::Triangles:
        // The key mixes in the setting because the same command covers other pixels on a surface
        // of another size. When Find has nothing, Record may return null as well, and the command
        // is then drawn without being recorded.
        if (surface_) {
          // Headless, a command drawn the same as in the frame before is played back from what it wrote then.
          const uint64_t key = HashDrawCommand(list, command) ^ (setting * 0x9e3779b97f4a7c15ull);
          if (const RasterRecording* recording = replay_.Find(key, Target())) {
            SDL_RenderFlush(renderer_);
            Replay(Target(), *recording);
            // Adds the calls the recording stands for, so replayed geometry still counts in the
            // statistics.
            stats_.geometryCalls += recording->runs;
            ++stats_.replays;
          } else {
            DrawTriangles(list, command, fit, replay_.Record(key, Target()));
          }
        } else {
          DrawTriangles(list, command, fit, nullptr);
        }
        break;
      case DrawCommand::Kind::Text:
        if (command.index >= 0 && command.index < static_cast<int>(list.Texts().size())) {
          DrawTextItem(list.Texts()[command.index], fit);
        }
        break;
      case DrawCommand::Kind::Image:
        if (command.index >= 0 && command.index < static_cast<int>(list.Images().size())) {
          DrawImageItem(list.Images()[command.index], command.index, fit);
        }
        break;
    }
  }
  // Commands covered by the restored prefix were never looked up this frame, so their recordings
  // are let go here.
  if (surface_) replay_.EndFrame();
}

// Headless only, as it reads `surface_`. SDL gives the pitch in bytes and the rasteriser wants
// pixels: 2560 bytes make 640.
PixelTarget Video::Target() const {
  return {static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch / 4};
}

// Converts the command's vertices to pixels and bytes in `rasterBuffer_`, then draws them in runs
// that are wholly opaque or not. `record` may be null, and applies to the headless path alone.
void Video::DrawTriangles(const DrawList& list, const DrawCommand& command, const ScreenFit& fit, RasterRecording* record) {
  const auto& vertices = list.Vertices();
  const int first = std::max(0, command.firstVertex);
  // The range is cut to the list and then to whole triangles. With 10 vertices, a command for 8
  // starting at 3 ends at 10, leaving 7, of which 6 are drawn.
  const int end = std::min(static_cast<int>(vertices.size()), command.firstVertex + command.vertexCount);
  const int count = (end - first) / 3 * 3;
  if (count <= 0) return;
  // As large as the list can grow before it allocates itself: a larger frame reserves both at once.
  if (rasterBuffer_.capacity() < vertices.capacity()) rasterBuffer_.reserve(vertices.capacity());
  rasterBuffer_.resize(count);
  Color lastColor = vertices[first].color;
  SDL_Color c = ToSdl(lastColor);
  for (int i = 0; i < count; ++i) {
    const DrawVertex& v = vertices[first + i];
    const Vec2 p = fit.ToPixels(v.position);
    if (v.color != lastColor) lastColor = v.color, c = ToSdl(v.color);  // shapes run in one colour
    rasterBuffer_[i] = RasterVertex{p.x, p.y, c.r, c.g, c.b, c.a};
  }
  // Opaque triangles need no blending, and runs of them go apart from the translucent ones, order kept:
  // SDL's software renderer then skips the scratch surface it fills and blends for every translucent
  // triangle, and a GPU renderer switches blending off for them.
  auto opaque = [&](int t) {
    return rasterBuffer_[t].a == 255 && rasterBuffer_[t + 1].a == 255 && rasterBuffer_[t + 2].a == 255;
  };
  if (surface_) SDL_RenderFlush(renderer_);  // what SDL queued lands first
  for (int start = 0; start < count;) {
    const bool solid = opaque(start);
    // Triangles that are opaque, opaque, translucent and opaque make three runs, of 6, 3 and 3
    // vertices. One translucent corner makes its whole triangle translucent.
    int stop = start + 3;
    while (stop < count && opaque(stop) == solid) stop += 3;
    const std::span<const RasterVertex> run(rasterBuffer_.data() + start, stop - start);
    if (surface_) {
      // Headless, we draw into the surface ourselves: the same pixels as SDL's renderer, far sooner.
      RasterizeTriangles(Target(), run, record);
    } else {
      if (vertexBuffer_.capacity() < vertices.capacity()) vertexBuffer_.reserve(vertices.capacity());
      vertexBuffer_.resize(run.size());
      for (size_t i = 0; i < run.size(); ++i) {
        const RasterVertex& v = run[i];
        vertexBuffer_[i] = SDL_Vertex{{v.x, v.y}, {v.r, v.g, v.b, v.a}, {0, 0}};
      }
      // Geometry without a texture takes the renderer's draw blend mode, so it is set for each
      // run.
      SDL_SetRenderDrawBlendMode(renderer_, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(renderer_, nullptr, vertexBuffer_.data(), static_cast<int>(run.size()), nullptr, 0);
    }
    ++stats_.geometryCalls;
    start = stop;
  }
  // Leaves the renderer blending, as Init set it, whatever the last run used.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Video::DrawTextItem(const DrawText& text, const ScreenFit& fit) {
  // Rasterised at the output size, not the logical one, so it stays sharp at any window size.
  TextCache::Style style;
  // Text of size 24 at a scale of 1.5 asks for a 36-pixel font. The clamp bounds the font size
  // that a huge or tiny scale can request.
  style.pixelSize = std::clamp(static_cast<int>(std::lround(text.size * fit.scale)), 1, 1024);
  style.bold = text.bold;
  style.color = ToSdl(text.color);
  // Fully transparent text returns before the look-up and so takes no cache slot. Its outline
  // isn't drawn either.
  if (style.color.a == 0) return;
  // A positive width that rounds to 0 becomes 1, because 0 would tell the cache not to wrap at
  // all.
  style.wrapWidth = text.maxWidth > 0 ? std::max(1, static_cast<int>(std::lround(text.maxWidth * fit.scale))) : 0;
  style.align = text.align == TextAlign::Left ? 0 : text.align == TextAlign::Right ? 2 : 1;
  style.outlineColor = ToSdl(text.outlineColor);
  // A visible outline gets at least one pixel, so a width that scales to 0.3 doesn't vanish.
  if (text.outlineWidth > 0 && style.outlineColor.a > 0)
    style.outline = std::clamp(static_cast<int>(std::lround(text.outlineWidth * fit.scale)), 1, 64);
  // The cache counts what it rasterises, so the difference adds nothing when the string was
  // already held.
  const int before = text_->Renders();
  const TextCache::Entry* entry = text_->Get(text.text, style);
  stats_.textRenders += text_->Renders() - before;
  if (!entry) return;
  const Vec2 anchor = fit.ToPixels(text.position);
  float x = anchor.x;
  // The position marks the block's vertical middle and, by alignment, its left edge, centre or
  // right edge. A centred block of 100 by 40 at (200, 50) starts at (150, 30). Whole-pixel corners
  // keep the texture from being resampled.
  if (text.align == TextAlign::Center) x -= entry->width * 0.5f;
  if (text.align == TextAlign::Right) x -= static_cast<float>(entry->width);
  const int left = static_cast<int>(std::lround(x));
  const int top = static_cast<int>(std::lround(anchor.y - entry->height * 0.5f));
  for (const TextCache::Piece& piece : entry->pieces) {
    const SDL_Rect destination{left + piece.x, top + piece.y, piece.width, piece.height};
    // Alpha is applied at each copy instead of being part of the texture, so a fading text goes on
    // using the same one.
    SDL_SetTextureAlphaMod(piece.texture, piece.outline ? style.outlineColor.a : style.color.a);
    SDL_RenderCopy(renderer_, piece.texture, nullptr, &destination);
  }
}

void Video::DrawImageItem(const DrawImage& image, int slotIndex, const ScreenFit& fit) {
  // The pixels must cover width times height, since the copy below reads that many without
  // checking again. The product is taken in size_t so that large sizes don't overflow an int.
  if (!image.pixels || image.width <= 0 || image.height <= 0 ||
      image.pixels->size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    return;
  }
  ImageSlot& slot = images_[slotIndex];
  // A streaming texture can't change size, so a new size means a new texture. If creation fails,
  // the null texture makes the next draw try again.
  if (!slot.texture || slot.width != image.width || slot.height != image.height) {
    if (slot.texture) SDL_DestroyTexture(slot.texture);
    slot.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, image.width,
                                     image.height);
    slot.width = image.width;
    slot.height = image.height;
    if (!slot.texture) return;
    SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
  }
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(slot.texture, nullptr, &locked, &pitch) != 0) return;
  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  const uint32_t* source = image.pixels->data();
  // Copied row by row, because the texture's pitch may be wider than the image's tightly packed
  // rows.
  for (int row = 0; row < image.height; ++row) {
    std::memcpy(static_cast<Uint8*>(locked) + static_cast<size_t>(row) * pitch, source + row * image.width, rowBytes);
  }
  SDL_UnlockTexture(slot.texture);
  ++stats_.imageUploads;
  // Set at each draw, since the same slot may be given an image with another `smooth`.
  SDL_SetTextureScaleMode(slot.texture, image.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  const Vec2 topLeft = fit.ToPixels({image.destination.x, image.destination.y});
  const SDL_FRect destination{topLeft.x, topLeft.y, image.destination.w * fit.scale, image.destination.h * fit.scale};
  SDL_RenderCopyF(renderer_, slot.texture, nullptr, &destination);
}

// Headless, the surface itself is written. A window is drawn again and read back first, because a
// presented back buffer needn't still hold its frame.
bool Video::SavePng(const std::filesystem::path& file, std::string* error) {
  SDL_Surface* frame = surface_;
  if (window_) {
    static const DrawList nothing;
    // Calls Render, not Draw, so the capture is neither presented nor counted as a frame. Before
    // the first Draw it uses an empty list.
    Render(lastList_ ? *lastList_ : nothing, lastClear_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) {
      SetError(error, "cannot create the capture surface");
      return false;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels, frame->pitch) != 0) {
      SetError(error, "cannot read the frame back");
      SDL_FreeSurface(frame);
      return false;
    }
  }
  const bool saved = IMG_SavePNG(frame, file.string().c_str()) == 0;
  if (!saved && error) *error = "cannot write " + file.string() + ": " + IMG_GetError();
  // Only the capture made here is freed; `surface_` belongs to the Video and is still in use.
  if (frame != surface_) SDL_FreeSurface(frame);
  return saved;
}

// Goes from window units to output pixels, then to logical ones. In a window 800 wide with 1600
// output pixels, x = 100 becomes pixel 200 before ToLogical. A window size of zero leaves the
// scale at 1, avoiding a division by zero.
Vec2 Video::WindowToLogical(float x, float y) const {
  int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
  // Window coordinates differ from output pixels on high-density displays.
  const float sx = windowW > 0 ? static_cast<float>(outputW) / windowW : 1.0f;
  const float sy = windowH > 0 ? static_cast<float>(outputH) / windowH : 1.0f;
  return Mapping().ToLogical({x * sx, y * sy});
}

// Appends to `out` without clearing it, and adds nothing when headless.
void Video::PollEvents(std::vector<PlatformEvent>& out) {
  if (!window_) return;
  using Type = PlatformEvent::Type;
  // Closing the last window brings both a close event and SDL_QUIT, so the request is noted here
  // and sent once, after the other events of this poll.
  bool quit = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches also arrive as fingers below; their synthesized mouse copies would double them.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        out.push_back({event.type == SDL_MOUSEBUTTONDOWN ? Type::PointerDown : Type::PointerUp,
                       WindowToLogical(static_cast<float>(event.button.x), static_cast<float>(event.button.y))});
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        out.push_back({Type::PointerMove,
                       WindowToLogical(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        int windowW = 0, windowH = 0;
        SDL_GetWindowSize(window_, &windowW, &windowH);
        const Type type = event.type == SDL_FINGERDOWN ? Type::PointerDown
                          : event.type == SDL_FINGERUP ? Type::PointerUp
                                                       : Type::PointerMove;
        // SDL gives finger positions as fractions of the window, so they are scaled to window
        // units first: 0.5 across 800 is 400.
        out.push_back({type, WindowToLogical(event.tfinger.x * windowW, event.tfinger.y * windowH)});
        break;
      }
      case SDL_KEYDOWN:
        // A held key counts once; the repeats the system sends are dropped.
        if (event.key.repeat) break;
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) out.push_back({Type::Back, {}});
        if (event.key.keysym.sym == SDLK_F2) out.push_back({Type::Key, {}, Key::F2});
        if (event.key.keysym.sym == SDLK_F3) out.push_back({Type::Key, {}, Key::F3});
        if (event.key.keysym.sym == SDLK_F12) out.push_back({Type::Key, {}, Key::F12});
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
        // The size is asked from the renderer, because the event carries window units, which
        // differ from pixels on high-density displays.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) out.push_back({Type::Resize, OutputPixels()});
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.push_back({Type::Pause, {}});
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.push_back({Type::Resume, {}});
        break;
      // Losing focus also sends Pause, so a receiver may get two in a row and must bear it; the
      // same goes for Resume.
      case SDL_APP_WILLENTERBACKGROUND:
        out.push_back({Type::Pause, {}});
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        out.push_back({Type::Resume, {}});
        break;
      case SDL_QUIT:  // also what SDL turns SIGINT and SIGTERM into
        quit = true;
        break;
      default:
        break;
    }
  }
  if (quit) out.push_back({Type::Quit, {}});
}

}  // namespace sluice
