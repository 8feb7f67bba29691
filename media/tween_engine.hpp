#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "media/easing.hpp"

namespace media {

class Clip;
class Log;

enum class TweenProperty { X, Y, ScaleX, ScaleY, Alpha };

// What a tween is asked to do: the end values, how long it takes, how it eases, what follows.
struct TweenRequest {
  std::vector<std::pair<TweenProperty, double>> to;   // end values; empty for a pure delay
  double seconds = 0;
  std::string easing = "linear";
  EasingParams params;
  std::function<void()> on_complete;
};

// Time-based tweens of clip properties, stepped by the frame clock. A new tween of a property
// takes it over from an unfinished tween of the same property of the same clip, starting
// from the current value. Tweens hold their clip weakly and end quietly when it is gone.
class TweenEngine {
 public:
  explicit TweenEngine(Log* log = nullptr) : log_(log) {}

  void add(const std::shared_ptr<Clip>& clip, TweenRequest request);
  // Calls `fn` after `seconds`, unless `owner` (when given) is gone or was stopped by then.
  void delay(double seconds, std::function<void()> fn, const std::shared_ptr<Clip>& owner = nullptr);
  // Advances every tween by dt seconds; completion functions run after the values are set.
  void step(double dt);
  // Ends every tween and delay whose clip lies in the subtree of `root`, without completion.
  void kill_subtree(const Clip& root);
  bool active() const { return !tweens_.empty(); }
  // The scale running tweens take the clip to, an axis no tween moves at its scale now; found
  // in one pass over the tweens, as the renderers ask it of every clip of every frame to keep
  // one raster of a picture through its scale tween.
  std::pair<double, double> end_scale(const Clip& clip) const;
  std::size_t count() const { return tweens_.size(); }

 private:
  struct Track {
    TweenProperty property;
    double from;
    double to;
  };
  struct Tween {
    std::weak_ptr<Clip> clip;
    bool has_clip = false;
    std::vector<Track> tracks;
    double seconds = 0;
    double elapsed = 0;
    EasingFn easing = nullptr;
    EasingParams params;
    std::function<void()> on_complete;
    bool dead = false;
  };
  Log* log_;
  std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace media
