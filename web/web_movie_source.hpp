#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "media/load_event_queue.hpp"
#include "media/movie_source.hpp"
#include "media/package_rules.hpp"
#include "media/sound.hpp"
#include "web/load_tally.hpp"

namespace media {
class ClassRegistry;
struct Movie;
}  // namespace media

namespace media::web {

// Loads movies for the loader slots with the browser's fetch, on the page's one thread: the
// movie file under content/, then every picture and sound it names and every sound its
// classes declare they play by paths of their own (media::declared_sounds: the poster's words,
// a spoken clip's sound), all at once, so that a press plays from a decoded sound: first their
// sizes (HEAD, the web's opening of a file, so that the total is known before any body comes,
// however the network orders the responses), then their bodies. Progress is
// counted as load_movie_file counts it (LoadTally) from the response streams as their pieces
// arrive, and handed out through a LoadEventQueue, so a frame takes at most one progress a load
// and a watched load completes on a frame after its last progress. Files are held to the
// desktop's rules: only a path media::is_web_requestable_path allows is asked for, a response
// larger than its kind's limit is refused by its announced size before it is read and stopped
// when it streams past it, and an asset that can't be used (missing, too large, a PNG whose
// header is refused, a picture or sound the browser can't decode, an SVG of absurd size) gets
// one warning naming the movie file and the asset (and, for a declared sound, the clip that
// plays it) and is left out of asset_bytes; the movie loads all the same. Before a
// movie completes, the page has decoded its pictures and sounds, kept by package path for as
// long as the movie lives: the movie handed out tells the page when the last holder lets it go.
class WebMovieSource : public MovieSource {
 public:
  struct Listeners {
    // Hears of each movie handed out once nothing holds it any more.
    std::function<void(MovieId)> released;
    // Hears, as the movie is handed out, of each sound its classes declare that could not be
    // had: its line is in the load's warnings, and a press on it need not ask for it again.
    std::function<void(MovieId, const std::string& file)> sound_refused;
  };

  // `classes` tells which sounds a movie's clips play by paths of their own.
  WebMovieSource(const ClassRegistry& classes, Listeners listeners);
  ~WebMovieSource() override;
  WebMovieSource(const WebMovieSource&) = delete;
  WebMovieSource& operator=(const WebMovieSource&) = delete;

  void start(std::uint64_t ticket, std::string movie_path) override;
  void cancel(std::uint64_t ticket) override;
  bool busy() const override;
  // Called each time a load has something new for the frames to take.
  void on_finished(std::function<void()> wake) override { wake_ = std::move(wake); }

  // What the page reports of its fetches and decodes, by request id.
  bool owns(int request) const { return requests_.count(request) > 0; }
  // The size of an asset came (`status` the HTTP status of the HEAD request, 0 for none; the
  // length nullopt when it gave none).
  void sized(int request, int status, std::optional<std::uint64_t> length);
  // The response came, with its announced size (nullopt when it gave none): false refuses it.
  bool opened(int request, std::optional<std::uint64_t> length);
  // So many bytes of the body have come: false stops it.
  bool read(int request, std::uint64_t so_far);
  void finished(int request, std::uint64_t size);
  // No usable response (`status` the HTTP status, 0 for none at all, -1 when the body broke off).
  void failed(int request, int status);
  // The page decoded an asset (`width` and `height` a picture's declared size): false when it
  // is refused after all, and the page lets its decoded form go.
  bool decoded(int request, bool ok, double width, double height);

 private:
  struct Asset {
    std::string path;
    FileKind kind = FileKind::Picture;
    int request = 0;   // while it is sized, fetched or decoded
    bool wanted = false;   // sized, and to be fetched once every asset is
    std::size_t tally = 0;
    std::shared_ptr<const std::string> bytes;
    // For a sound a class declares, not named by the movie itself: the clips that play it
    // ("symbol S: child C"), for its line should it be unusable.
    std::vector<std::string> played_by;
  };
  struct Load {
    explicit Load(LoadTally::Report report) : tally(std::move(report)) {}
    std::uint64_t ticket = 0;
    std::string movie_path;
    std::string file_name;
    int movie_request = 0;
    int holder = 0;   // what the page keeps the decoded assets under
    LoadTally tally;
    std::shared_ptr<Movie> movie;
    std::vector<Asset> assets;
    std::vector<std::string> warnings;
    std::size_t sizing = 0;
    std::size_t decoding = 0;
  };
  struct Request {
    std::uint64_t ticket;
    int asset;   // -1: the movie file
  };

  std::vector<LoadEvent> take(const ProgressListened& listened) override;
  void push(LoadEvent event);
  void fail(Load& load, std::string error);
  void unusable(Load& load, Asset& asset, std::string why);
  // Gives up on one file of a load: the movie file fails the load; an asset is left out, with
  // its line, and counts as gone through (or, before it answered, as out of the total).
  void give_up(Load& load, Asset* asset, int request, std::string why);
  void movie_arrived(Load& load, std::string text);
  // Adds the sounds the movie's classes declare that it does not name itself.
  void add_declared_sounds(Load& load);
  void fetch_sized_assets(Load& load);
  void asset_arrived(Load& load, Asset& asset, std::string bytes);
  void complete_if_done(Load& load);
  void forget_request(int request);
  void abort_requests(std::uint64_t ticket);
  // The load and asset behind a request; nulls when it is not known.
  std::pair<Load*, Asset*> find(int request);

  const ClassRegistry& classes_;
  Listeners listeners_;
  std::function<void()> wake_;
  std::map<std::uint64_t, std::unique_ptr<Load>> loads_;
  std::map<int, Request> requests_;
  LoadEventQueue queue_;
};

}  // namespace media::web
