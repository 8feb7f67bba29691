#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/class_registry.hpp"
#include "media/content_package.hpp"
#include "media/log.hpp"
#include "media/publisher_settings.hpp"
#include "media/stage.hpp"
#include "media/testing/recording_platform.hpp"
#include "media/testing/recording_sound.hpp"
#include "media/testing/sync_movie_source.hpp"

namespace media::testing {

// The composition root of the fakes: runs a content package headless for tests and the fuzz
// targets, a stage on recording sound and platform, loads that advance when pumped, a virtual
// clock, and mouse input fed into the real dispatcher at the place where a clip shows. The
// caller says which behaviour classes to register (every one of the program's:
// course_app::register_course_classes) and what the publisher's settings are (tests that play
// screens reading them give their own; the rest need none). Clip paths are names separated by
// "/", each naming the nearest descendant of that name ("mainMenu_mc/btnUnitt13" finds the
// button inside whatever slots and roots lie between).
class Driver {
 public:
  explicit Driver(std::filesystem::path package_root,
                  const std::function<void(ClassRegistry&)>& register_classes = {},
                  PublisherSettings publisher = {});
  ~Driver();

  Stage& stage() { return *stage_; }
  ClassRegistry& classes() { return classes_; }
  RecordingSound& sound() { return sound_; }
  RecordingPlatform& platform() { return platform_; }
  SyncMovieSource& movies() { return movies_; }
  const ContentPackage& package() const { return package_; }

  // Every line written to the diagnostic log so far.
  const std::vector<std::string>& log() const { return log_lines_; }
  bool log_contains(std::string_view fragment) const;

  // Reads a movie of the package and shows it at the top of the tree, as the app shows the
  // launcher. Null (and a log line) when it can't be read.
  Clip* open(std::string_view movie_path);
  // The same for the launcher movie the publisher's settings name.
  Clip* open_launcher();

  // One load step for every load under way, delivered to the slots.
  void pump_loads();
  // Pumps and ticks until no load is under way (at most `max_steps` steps).
  void settle(int max_steps = 1000);
  // Frames of the clock; one frame is 1 / fps seconds of the stage's settings.
  void tick(int frames = 1);
  // Runs the clock for at least this long.
  void advance(double seconds);

  Clip* find(std::string_view path) const;
  // Whether the clip and all its ancestors are visible.
  bool showing(std::string_view path) const;
  int frame(std::string_view path) const;
  std::string text(std::string_view path) const;
  std::vector<std::string> child_names(std::string_view path) const;

  // A stage point where the clip would take the mouse, if it shows anywhere.
  std::optional<Point> point_on(std::string_view path) const;
  // Mouse input at the clip's place. Each returns false (doing nothing) when the clip does not
  // show anywhere; the event then reaches whatever takes the mouse there, as for a real pointer.
  bool press(std::string_view path);
  bool release(std::string_view path);
  bool click(std::string_view path);
  bool roll_over(std::string_view path);
  // Moves the pointer off every clip.
  void roll_out();
  // Press on the clip, move the pointer by (dx, dy) in steps, release there.
  bool drag_by(std::string_view path, double dx, double dy);
  // Press on the clip, move the pointer so that the clip's centre lands on the target's, release.
  bool drag_onto(std::string_view path, std::string_view target_path);

  // The same for a clip in hand, when paths would be ambiguous.
  std::optional<Point> point_on(const Clip& clip) const;
  bool click(const Clip& clip);
  bool drag_onto(const Clip& clip, const Clip& target);

  void move_to(Point p);
  void press_at(Point p);
  void release_at(Point p);
  void click_at(Point p);

 private:
  // Press at p, move by d in steps, release there.
  void drag_from(Point p, Point d);

  ContentPackage package_;
  Log log_;
  std::vector<std::string> log_lines_;
  ClassRegistry classes_;
  RecordingSound sound_;
  RecordingPlatform platform_;
  SyncMovieSource movies_;
  std::unique_ptr<Stage> stage_;
};

}  // namespace media::testing
