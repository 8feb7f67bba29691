#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "media/clip.hpp"
#include "media/movie_source.hpp"

namespace media {

// A clip that shows one loaded movie at a time: the movie's root clip is its only child.
// Loads resolve against the folder of the movie whose behaviour made the slot. Progress and
// completion arrive between ticks, in order, completion after the last progress; a movie that
// can't be read or parsed gives no completion but a failure.
class LoaderSlot : public Clip {
 public:
  using ProgressHandler = std::function<void(std::uint64_t loaded, std::uint64_t total)>;
  using CompleteHandler = std::function<void()>;
  using FailureHandler = std::function<void()>;

  LoaderSlot(Stage& stage, std::string base_folder);

  const std::string& base_folder() const { return base_folder_; }
  // Starts loading a movie path (no extension). Whatever the slot showed or was loading is
  // unloaded first.
  void load(std::string_view movie_path);
  // The loaded movie's root clip, after completion; null before and after unload.
  Clip* content() const;
  // Stops every sound, timeline, tween and frame callback of the loaded movie at once and
  // takes it off; its memory goes once the running handler has returned.
  void unload_and_stop();
  bool loading() const { return ticket_ != 0; }

  void on_progress(const HandlerKey& key, ProgressHandler fn);
  void off_progress(const HandlerKey& key);
  // Whether a handler shows this slot's progress: only then does its movie wait a frame after
  // 100 %, so that a preloader is seen to finish.
  bool progress_listened() const { return !progress_.empty(); }
  // Asks the slots of the loads under way whether their progress is listened to.
  static ProgressListened listened_in(const std::map<std::uint64_t, std::weak_ptr<LoaderSlot>>& loads);
  void on_complete(const HandlerKey& key, CompleteHandler fn);
  void off_complete(const HandlerKey& key);
  std::size_t complete_handler_count() const { return complete_.size(); }
  // Called when the movie can't be loaded (missing, unreadable, broken): the screen that asked
  // can take the child back to where it came from.
  void on_failure(const HandlerKey& key, FailureHandler fn);
  // Why the last load failed, as the log says it ("intro.movie is missing", "intro.movie can't
  // be used: ...", "file:line:column: what"); empty until one has.
  const std::string& failure() const { return failure_reason_; }

  // Called by the stage with what the loading produced.
  void deliver_progress(std::uint64_t ticket, std::uint64_t loaded, std::uint64_t total);
  void deliver_complete(std::uint64_t ticket, std::shared_ptr<const Movie> movie);
  void deliver_failure(std::uint64_t ticket, std::string why = {});

 private:
  std::string base_folder_;
  std::uint64_t ticket_ = 0;
  HandlerList<ProgressHandler> progress_;
  HandlerList<CompleteHandler> complete_;
  HandlerList<FailureHandler> failure_;
  std::string failure_reason_;
};

}  // namespace media
