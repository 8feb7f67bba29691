#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "media/clip.hpp"
#include "media/content_package.hpp"
#include "media/double_click_guard.hpp"
#include "media/movie.hpp"
#include "media/publisher_settings.hpp"
#include "media/sound.hpp"
#include "media/tween_engine.hpp"

namespace media {

class ClassRegistry;
class LoaderSlot;
class Log;
class MovieSource;
class Platform;
class SoundBackend;

// The services a stage runs on; all outlive it. Every one is a reference, so a stage can't be
// made with one missing: leaving one out of the braces does not compile.
struct StageServices {
  PublisherSettings publisher;
  const ContentPackage& package;
  SoundBackend& sound;
  Platform& platform;
  MovieSource& movies;
  const ClassRegistry& classes;
  Log& log;
};

// The runtime the screens run in: the display tree, mouse dispatch, drag, the frame clock,
// tweens, loading and the deferred release of clips. One thread uses it.
class Stage {
 public:
  explicit Stage(StageServices services);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  const StageServices& services() const { return services_; }
  const ContentPackage& package() const { return services_.package; }
  SoundBackend& sound() const { return services_.sound; }
  Platform& platform() const { return services_.platform; }
  Log& log() const { return services_.log; }
  const PublisherSettings& publisher() const { return services_.publisher; }
  TweenEngine& tweens() { return tweens_; }
  const TweenEngine& tweens() const { return tweens_; }

  // The top of the display tree, in stage coordinates.
  Clip& root() const { return *root_; }
  const StageSettings& settings() const { return settings_; }
  void set_settings(const StageSettings& s) { settings_ = s; }

  // ---- building clips ------------------------------------------------------------------------
  // A clip of a library symbol of `movie`, with its behaviour, shown at frame 1 (its children
  // built, entries run). Null when the movie has no such symbol.
  std::shared_ptr<Clip> instantiate(const std::shared_ptr<const Movie>& movie, std::string_view symbol);
  // A plain empty clip made by code.
  std::shared_ptr<Clip> create_clip();
  // A clip of a symbol with its behaviour but no frame shown yet; start() shows frame 1
  // (playing if the symbol autoplays). instantiate() is both.
  std::shared_ptr<Clip> make_clip(const std::shared_ptr<const Movie>& movie, const Symbol& symbol);
  void start(Clip& clip);
  std::shared_ptr<LoaderSlot> create_loader_slot(std::string base_folder);
  // Shows a movie read by the caller (the launcher) at the top of the tree.
  std::shared_ptr<Clip> show_root_movie(const std::shared_ptr<const Movie>& movie);

  // ---- sounds ----------------------------------------------------------------------------
  // Plays `relative` resolved against `asker`'s movie folder; the channel belongs to that movie.
  Channel play_sound(const Clip& asker, std::string_view relative);
  void stop_all_sounds();

  // ---- loading -------------------------------------------------------------------------------
  std::uint64_t start_load(LoaderSlot& slot, std::string_view base_folder, std::string_view movie_path);
  void cancel_load(std::uint64_t ticket);

  // ---- mouse ---------------------------------------------------------------------------------
  // A double click's second press that lands on the screen its first press opened is dropped
  // with its release (DoubleClickGuard); every other press goes to its target.
  void pointer_move(Point p);
  void pointer_down(Point p);
  void pointer_up(Point p);
  Point pointer() const { return pointer_; }
  // The clip that would take an event at a stage point, or null.
  Clip* target_at(Point p) const;
  // Whether the pointer is over a clip in button mode (the hand cursor shows).
  bool hand_cursor() const;
  // Stage-wide release listeners (the release that ends a drag), run after the target's own.
  // A listener ends with its owner clip: once the owner is gone it is never called.
  void on_release(Clip& owner, const HandlerKey& key, std::function<void(const MouseEvent&)> fn);
  void off_release(const HandlerKey& key);
  // From now on `clip` follows the pointer, keeping its present offset to it.
  void start_drag(Clip& clip);
  void stop_drag();
  Clip* dragged() const;

  // ---- time ----------------------------------------------------------------------------------
  // One frame: deliver loads, advance playing clips, step tweens, run frame callbacks, release
  // what was retired.
  void tick(double dt);
  // Whether anything moves or waits for time (the loop may sleep when not). For a moment after
  // each press the clock runs, so the double-click guard sees how long the next one took.
  bool animating() const;
  // Hands finished load steps to their slots (tick() does this too).
  void deliver_loads();
  // Grows whenever something visible may have changed.
  std::uint64_t revision() const { return revision_; }
  void mark_changed() { ++revision_; }

  // Keeps a clip taken off the tree alive until the current event is done.
  void retire(std::shared_ptr<Clip> clip);
  void release_retired();


 private:
  void tick_clip(const std::shared_ptr<Clip>& clip);
  void dispatch_bubbling(MouseEventType type, Clip* target, Point p);
  void update_hover(Point p);
  Clip* find_target(Clip& clip, Point p) const;
  Clip* hover_target(Point p);

  StageServices services_;
  StageSettings settings_;
  std::shared_ptr<Clip> root_;
  TweenEngine tweens_;
  std::vector<std::shared_ptr<Clip>> retired_;
  std::map<std::uint64_t, std::weak_ptr<LoaderSlot>> loads_;
  // Loads refused at the start (a path outside the package): failed at the next delivery.
  std::vector<std::uint64_t> refused_;
  std::uint64_t next_ticket_ = 0;
  std::uint64_t revision_ = 1;
  // Seconds of ticks so far: the time the double-click guard reads.
  double clock_ = 0;
  // Loads started so far, and when the press now held came: a press that starts one opens a
  // screen.
  std::uint64_t loads_started_ = 0;
  std::uint64_t loads_at_press_ = 0;

  Point pointer_;
  struct HoverCache {
    Point point{-1e300, -1e300};
    std::uint64_t revision = 0;
    std::weak_ptr<Clip> target;
  } hover_;
  std::weak_ptr<Clip> pressed_;
  DoubleClickGuard double_click_;
  // The press now held was dropped: its release goes nowhere either.
  bool press_dropped_ = false;
  std::vector<std::weak_ptr<Clip>> hovered_;
  struct ReleaseListener {
    std::weak_ptr<Clip> owner;
    HandlerKey key;
    std::shared_ptr<std::function<void(const MouseEvent&)>> fn;
  };
  std::vector<ReleaseListener> release_listeners_;
  std::weak_ptr<Clip> drag_clip_;
  Point drag_offset_;
  int dispatch_depth_ = 0;
};

}  // namespace media
