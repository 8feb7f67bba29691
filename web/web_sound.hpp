#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "media/sound.hpp"

namespace media {
class Log;
}

namespace media::web {

// Sound on the page's WebAudio. A sound a movie carried (one its timeline names, or one its
// classes declare they play: the poster's words, a spoken clip's sound) was decoded by the page
// when the movie loaded and plays at once; one of those the load could not have plays nothing
// and says nothing more, its line given with the load. Any other (a path no declaration gives)
// is fetched and decoded the first time a movie plays it, under the same rules as every package
// file, and kept in the page for as long as that movie lives. Channels remember their movie; a
// channel plays from the call that starts it (while its sound is still on its way too) until the
// page reports that its source ended, or it is stopped, so playing() is exact. A sound that
// can't be had or decoded plays nothing and is not asked for again; its line is said in full
// once, then at most once a screen with its count (Log::again), as on the desktop.
class WebSound : public SoundBackend {
 public:
  explicit WebSound(Log& log);
  ~WebSound() override;
  WebSound(const WebSound&) = delete;
  WebSound& operator=(const WebSound&) = delete;

  ChannelId play(const std::string& file, MovieId movie, bool streamed, SoundBytes bytes = nullptr) override;
  void stop(ChannelId channel) override;
  void stop_all() override;
  void stop_movie(MovieId movie) override;
  bool playing(ChannelId channel) const override;

  // What the page reports: a source ended, or a sound could not be played after all
  // (`status`: -2 the browser can't decode it, else its fetch's, as WebMovieSource::failed).
  void ended(ChannelId channel);
  void failed(ChannelId channel, int status);
  // The fetches of sounds asked for by path, as WebMovieSource takes them.
  bool owns(int request) const { return fetches_.count(request) > 0; }
  bool opened(int request, std::optional<std::uint64_t> length);
  bool read(int request, std::uint64_t so_far);
  void finished(int request, std::uint64_t size);
  void fetch_failed(int request, int status);
  bool decoded(int request, bool ok);
  // A sound the movie's classes declare could not be had when it loaded (WebMovieSource said
  // why): its plays for that movie stay silent, without a fetch.
  void refused_with_movie(MovieId movie, const std::string& file);
  // A movie is gone: the sounds fetched for it are let go.
  void movie_released(MovieId movie);

 private:
  struct Voice {
    MovieId movie = 0;
    std::string file;
    bool waiting = false;   // its sound is being fetched or decoded
  };
  struct Fetch {
    std::string file;
    MovieId movie = 0;
  };
  ChannelId start(ChannelId channel, const Voice& voice, bool streamed);
  void refuse(const std::string& file, const std::string& why);
  void end_fetch(int request, const std::string& why);
  int holder_of(MovieId movie);

  Log& log_;
  std::map<ChannelId, Voice> voices_;
  std::map<int, Fetch> fetches_;
  // Sounds of each movie fetched by path and decoded in the page, under that movie's holder.
  std::map<MovieId, std::set<std::string>> fetched_;
  std::map<MovieId, int> holders_;
  // Files that could not be had: they are not asked for again.
  std::map<std::string, std::string> refused_;
  // Declared sounds each movie's load could not have.
  std::map<MovieId, std::set<std::string, std::less<>>> refused_with_movie_;
};

}  // namespace media::web
