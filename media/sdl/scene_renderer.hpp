#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "media/geometry.hpp"
#include "media/graphic.hpp"
#include "media/sdl/picture_library.hpp"
#include "media/sdl/raster_frame.hpp"
#include "media/sdl/text_rasteriser.hpp"
#include "media/compose/tint.hpp"
#include "media/compose/viewport.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace media {
class Clip;
class ContentPackage;
class Log;
class Stage;
class Drawing;
class TweenEngine;
}  // namespace media

namespace media::sdl {

// Draws a stage's clip tree on an SDL renderer. Shapes, pictures and text are rasterised at
// the scale they show on the output and kept as textures, so a picture on a big screen is as
// sharp as on a small one; a clip's transform, alpha and brightness are applied as the texture
// is drawn. Line layers are drawn as anti-aliased thick lines. The same code draws the program's
// window and the snapshot tool's pictures.
class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, const ContentPackage& package, Log& log);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears the output to the stage's background (the bars) and draws the stage in the viewport.
  // Does not present. Never throws: a failure drops the rest of the frame, logged once.
  void draw(const Stage& stage, const Viewport& viewport);

  std::size_t cached_textures() const { return cache_.size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;   // null when the graphic draws nothing
    RasterFrame frame;
    std::string base;                 // the key without scale and tint
    std::uint64_t last_used = 0;
    std::size_t bytes = 0;
    bool opaque = false;              // every pixel covers fully: drawn without blending
    bool made_still = false;          // made at the exact scale of a clip no tween scales
  };

  void draw_stage(const Stage& stage, const Viewport& viewport);
  // Drops what a frame that threw had queued and logs why, once.
  void abandon_frame(const std::string& why);
  // `end_sx, end_sy`: the output scale a running tween takes the clip to (its scale when none).
  void draw_clip(const Clip& clip, const Transform& to_output, double end_sx, double end_sy, double alpha,
                 const Tint& tint);
  void draw_graphic(const Clip& clip, const Transform& t, bool still, double alpha, const Tint& tint);
  void draw_lines(const Drawing& drawing, const Transform& t, bool still, double alpha, const Tint& tint);
  // Finds or makes the texture of a graphic at a scale; `rasterise` draws it on a miss. Scales
  // within a step share a texture while a tween moves them; a clip that stands `still` gets a
  // texture at its exact scale, so it is drawn pixel for pixel.
  template <class Rasterise>
  const Entry& texture_for(const std::string& base, double sx, double sy, const Tint& tint, bool still,
                           Rasterise&& rasterise);
  void blit(const Entry& entry, const Transform& t, double alpha, const Tint& tint);
  // A plain opaque-coloured rectangle is filled directly: no texture to sample.
  bool fill_rect(const ShapeGraphic& shape, const Transform& t, double alpha, const Tint& tint);
  void flush();
  void evict();

  // What one frame draws, bottom first. Drawing starts at the topmost item that covers the
  // whole stage opaquely: the screens below it (a launcher under its intro under its menu)
  // would be painted over anyway, and on a software GL each full-screen layer costs a lot.
  struct Item {
    SDL_Texture* texture = nullptr;   // null: a filled rectangle
    float x = 0, y = 0, w = 0, h = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    int flip = 0;
    bool opaque = false;
  };
  std::vector<Item> items_;

  const TweenEngine* tweens_ = nullptr;   // while any tween runs
  SDL_Renderer* renderer_;
  PictureLibrary pictures_;
  TextRasteriser text_;
  Log& log_;
  Rect clip_rect_;
  std::unordered_map<std::string, Entry> cache_;
  std::unordered_set<std::string> bases_used_;
  std::size_t cached_bytes_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace media::sdl
