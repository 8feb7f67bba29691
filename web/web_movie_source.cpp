#include "web/web_movie_source.hpp"

#include <new>
#include <set>

#include "media/compose/picture_limits.hpp"
#include "media/content_package.hpp"
#include "media/declared_sounds.hpp"
#include "media/movie.hpp"
#include "media/movie_cost.hpp"
#include "media/movie_reader.hpp"
#include "media/mp3_probe.hpp"
#include "web/host_calls.hpp"
#include "web/web_rules.hpp"

namespace media::web {

namespace {

// Every load gets its own id, even a second load of the same file: sounds and tweens started
// for one showing must not be mistaken for another's.
MovieId last_movie_id = 0;

// What the page decodes an asset as (host_asset_decode's kinds).
enum DecodeKind : int { kDecodeSvg = 1, kDecodePng = 2, kDecodeMp3 = 3 };

DecodeKind decode_kind(const std::string& path, FileKind kind) {
  if (kind == FileKind::Sound) return kDecodeMp3;
  return picture_format(path) == PictureFormat::Png ? kDecodePng : kDecodeSvg;
}

constexpr std::string_view kNotRequestable =
    "its name can't be asked for from the web server (it holds ':', '?', '#', '%' or a control character)";
constexpr std::string_view kNoMemory = "there is not enough memory to read it";

}  // namespace

WebMovieSource::WebMovieSource(const ClassRegistry& classes, Listeners listeners)
    : classes_(classes), listeners_(std::move(listeners)) {}

WebMovieSource::~WebMovieSource() {
  for (const auto& [request, r] : requests_) host_fetch_abort(request);
  for (const auto& [ticket, load] : loads_)
    if (load->holder) host_assets_release(load->holder);
}

void WebMovieSource::push(LoadEvent event) {
  queue_.push(std::move(event));
  if (wake_) wake_();
}

std::vector<LoadEvent> WebMovieSource::take(const ProgressListened& listened) { return queue_.take(listened); }

bool WebMovieSource::busy() const { return !loads_.empty() || !queue_.empty(); }

void WebMovieSource::start(std::uint64_t ticket, std::string movie_path) {
  cancel(ticket);
  auto load = std::make_unique<Load>([this, ticket](std::uint64_t loaded, std::uint64_t total) {
    LoadEvent e;
    e.ticket = ticket;
    e.kind = LoadEvent::Kind::Progress;
    e.loaded = loaded;
    e.total = total;
    push(std::move(e));
  });
  load->ticket = ticket;
  load->file_name = movie_path + std::string(ContentPackage::kMovieExtension);
  load->movie_path = std::move(movie_path);
  Load& l = *load;
  loads_[ticket] = std::move(load);
  if (!is_web_requestable_path(l.file_name)) {
    fail(l, unusable_file(l.file_name, kNotRequestable));
    return;
  }
  l.movie_request = next_host_id();
  requests_[l.movie_request] = {ticket, -1};
  host_fetch_start(l.movie_request, l.file_name.c_str());
}

void WebMovieSource::forget_request(int request) { requests_.erase(request); }

void WebMovieSource::abort_requests(std::uint64_t ticket) {
  // Fetches under way stop; decodes under way finish in the page, which drops them for a
  // holder already let go.
  for (auto r = requests_.begin(); r != requests_.end();) {
    if (r->second.ticket == ticket) {
      host_fetch_abort(r->first);
      r = requests_.erase(r);
    } else {
      ++r;
    }
  }
}

void WebMovieSource::cancel(std::uint64_t ticket) {
  queue_.drop(ticket);
  auto it = loads_.find(ticket);
  if (it == loads_.end()) return;
  Load& load = *it->second;
  abort_requests(ticket);
  if (load.holder) host_assets_release(load.holder);
  loads_.erase(it);
}

std::pair<WebMovieSource::Load*, WebMovieSource::Asset*> WebMovieSource::find(int request) {
  auto r = requests_.find(request);
  if (r == requests_.end()) return {nullptr, nullptr};
  auto l = loads_.find(r->second.ticket);
  if (l == loads_.end()) return {nullptr, nullptr};
  Load& load = *l->second;
  if (r->second.asset < 0) return {&load, nullptr};
  return {&load, &load.assets.at(static_cast<std::size_t>(r->second.asset))};
}

void WebMovieSource::fail(Load& load, std::string error) {
  const std::uint64_t ticket = load.ticket;
  abort_requests(ticket);
  if (load.holder) host_assets_release(load.holder);
  loads_.erase(ticket);
  LoadEvent e;
  e.ticket = ticket;
  e.kind = LoadEvent::Kind::Failed;
  e.error = std::move(error);
  push(std::move(e));
}

void WebMovieSource::unusable(Load& load, Asset& asset, std::string why) {
  asset.bytes.reset();
  if (asset.played_by.empty()) {
    load.warnings.push_back(load.file_name + ": " + unusable_file(asset.path, why));
    return;
  }
  // A sound a clip plays by its own path is told as the desktop tells it when the clip plays
  // it, with the clip: here it is found as the movie loads.
  const std::size_t others = asset.played_by.size() - 1;
  const std::string also =
      others == 0 ? std::string()
                  : " (and " + std::to_string(others) + (others == 1 ? " other clip)" : " other clips)");
  load.warnings.push_back(load.file_name + ": " + asset.played_by.front() + also + ": " +
                          unplayable_sound(asset.path, why));
}

void WebMovieSource::give_up(Load& load, Asset* asset, int request, std::string why) {
  forget_request(request);
  if (!asset) {
    fail(load, unusable_file(load.file_name, why));
    return;
  }
  asset->request = 0;
  unusable(load, *asset, std::move(why));
  load.tally.asset_refused(asset->tally);
  complete_if_done(load);
}

bool WebMovieSource::opened(int request, std::optional<std::uint64_t> length) {
  auto [load, asset] = find(request);
  if (!load) return false;
  const FileKind kind = asset ? asset->kind : FileKind::Movie;
  // A file that says it is too large is refused before a byte of it is read.
  if (length && *length > file_size_limit(kind)) {
    give_up(*load, asset, request, too_large_reason(kind));
    return false;
  }
  if (asset) load->tally.asset_opened(asset->tally, length);
  return true;
}

bool WebMovieSource::read(int request, std::uint64_t so_far) {
  auto [load, asset] = find(request);
  if (!load) return false;
  const FileKind kind = asset ? asset->kind : FileKind::Movie;
  // A body that runs past its kind's limit (its size unannounced, or announced wrongly) stops.
  if (so_far > file_size_limit(kind)) {
    give_up(*load, asset, request, too_large_reason(kind));
    return false;
  }
  if (asset)
    load->tally.asset_read(asset->tally, so_far);
  else
    load->tally.movie_read(so_far);
  return true;
}

void WebMovieSource::finished(int request, std::uint64_t size) {
  auto [load, asset] = find(request);
  if (!load) return;
  const FileKind kind = asset ? asset->kind : FileKind::Movie;
  if (size > file_size_limit(kind)) {
    read(request, size);
    return;
  }
  std::string body;
  try {
    body.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    // Even within the limits memory may run short: the file is then not used, like a broken one.
    give_up(*load, asset, request, std::string(kNoMemory));
    return;
  }
  if (size > 0) host_fetch_copy(request, body.data());
  if (asset) {
    asset_arrived(*load, *asset, std::move(body));
  } else {
    forget_request(request);
    load->movie_request = 0;
    movie_arrived(*load, std::move(body));
  }
}

void WebMovieSource::failed(int request, int status) {
  auto [load, asset] = find(request);
  if (load) give_up(*load, asset, request, http_refusal(status));
}

void WebMovieSource::movie_arrived(Load& load, std::string text) {
  load.tally.movie_done(text.size());
  auto read = read_movie(text, load.movie_path, load.file_name,
                         [&load](std::string_view w) { load.warnings.emplace_back(w); });
  // The document is parsed: its text goes before the assets come in.
  std::string().swap(text);
  // A movie too costly for a screen is refused before an asset is asked for, as on the desktop.
  if (read.movie && read.error.empty()) read.error = MovieCost::load_error(*read.movie, load.file_name);
  if (!read.movie || !read.error.empty()) {
    fail(load, std::move(read.error));
    return;
  }
  load.movie = std::move(read.movie);
  load.holder = next_host_id();
  // Listed before any is asked for, so that an early answer finds its asset.
  for (const auto& path : load.movie->assets) {
    Asset asset;
    asset.path = path;
    asset.kind = asset_kind(path);
    asset.tally = load.tally.add_asset();
    load.assets.push_back(std::move(asset));
  }
  add_declared_sounds(load);
  // Every asset is sized before any is read, as load_movie_file opens every file first.
  for (std::size_t i = 0; i < load.assets.size(); ++i) {
    Asset& asset = load.assets[i];
    std::string why = is_web_requestable_path(asset.path) ? std::string() : std::string(kNotRequestable);
    // A picture the player can't draw is not asked for at all.
    if (why.empty() && asset.kind == FileKind::Picture) why = picture_format_refusal(asset.path);
    if (!why.empty()) {
      unusable(load, asset, std::move(why));
      load.tally.asset_refused(asset.tally);
      continue;
    }
    asset.request = next_host_id();
    requests_[asset.request] = {load.ticket, static_cast<int>(i)};
    ++load.sizing;
    host_fetch_size(asset.request, asset.path.c_str());
  }
  load.tally.assets_listed();
  if (load.sizing == 0) complete_if_done(load);
}

void WebMovieSource::add_declared_sounds(Load& load) {
  std::set<std::string, std::less<>> named(load.movie->assets.begin(), load.movie->assets.end());
  std::map<std::string, std::size_t, std::less<>> declared;
  for (DeclaredSound& sound : declared_sounds(*load.movie, classes_)) {
    // A sound the movie names itself is loaded as its asset already.
    if (named.count(sound.file)) continue;
    if (auto it = declared.find(sound.file); it != declared.end()) {
      load.assets[it->second].played_by.push_back(sound.place());
      continue;
    }
    Asset asset;
    asset.path = sound.file;
    asset.kind = FileKind::Sound;
    asset.tally = load.tally.add_asset();
    asset.played_by.push_back(sound.place());
    declared.emplace(std::move(sound.file), load.assets.size());
    load.assets.push_back(std::move(asset));
  }
}

void WebMovieSource::sized(int request, int status, std::optional<std::uint64_t> length) {
  auto [load, asset] = find(request);
  if (!load || !asset) return;
  forget_request(request);
  asset->request = 0;
  --load->sizing;
  if (status == 404 || status == 410) {
    unusable(*load, *asset, http_refusal(status));
    load->tally.asset_refused(asset->tally);
  } else if (status == 200 && length && *length > file_size_limit(asset->kind)) {
    // Too large by its size alone: not a byte of it is asked for.
    unusable(*load, *asset, too_large_reason(asset->kind));
    load->tally.asset_refused(asset->tally);
  } else {
    // Any other answer (no size, a server that takes no HEAD) leaves it to the body's response.
    load->tally.asset_opened(asset->tally, status == 200 ? length : std::nullopt);
    asset->wanted = true;
  }
  if (load->sizing > 0) return;
  fetch_sized_assets(*load);
}

void WebMovieSource::fetch_sized_assets(Load& load) {
  for (std::size_t i = 0; i < load.assets.size(); ++i) {
    Asset& asset = load.assets[i];
    if (!asset.wanted) continue;
    asset.wanted = false;
    asset.request = next_host_id();
    requests_[asset.request] = {load.ticket, static_cast<int>(i)};
    host_fetch_start(asset.request, asset.path.c_str());
  }
  complete_if_done(load);
}

void WebMovieSource::asset_arrived(Load& load, Asset& asset, std::string bytes) {
  load.tally.asset_finished(asset.tally, bytes.size());
  // A PNG is judged by its header before the browser inflates a pixel of it, and a sound by its
  // frame headers as on the desktop: only MP3 plays, whatever else the browser could decode.
  std::string why;
  if (decode_kind(asset.path, asset.kind) == kDecodePng) why = png_refusal(bytes);
  if (asset.kind == FileKind::Sound) why = probe_mp3(bytes).error;
  if (!why.empty()) {
    forget_request(asset.request);
    asset.request = 0;
    unusable(load, asset, std::move(why));
    complete_if_done(load);
    return;
  }
  asset.bytes = std::make_shared<const std::string>(std::move(bytes));
  ++load.decoding;
  host_asset_decode(load.holder, asset.request, asset.path.c_str(), decode_kind(asset.path, asset.kind));
}

bool WebMovieSource::decoded(int request, bool ok, double width, double height) {
  auto [load, asset] = find(request);
  if (!load || !asset) return false;
  forget_request(request);
  asset->request = 0;
  --load->decoding;
  bool keep = true;
  if (!ok) {
    unusable(*load, *asset,
             asset->kind == FileKind::Sound ? "the browser can't decode it as MP3 audio"
                                            : "the browser can't decode it as a picture");
    keep = false;
  } else if (decode_kind(asset->path, asset->kind) == kDecodeSvg) {
    if (std::string why = svg_size_refusal(width, height); !why.empty()) {
      unusable(*load, *asset, std::move(why));
      keep = false;
    }
  }
  complete_if_done(*load);
  return keep;
}

void WebMovieSource::complete_if_done(Load& load) {
  if (!load.movie || !load.tally.all_through() || load.decoding > 0) return;
  Movie& movie = *load.movie;
  std::vector<std::string> refused_sounds;
  for (auto& asset : load.assets) {
    if (asset.bytes)
      movie.asset_bytes.emplace(asset.path, std::move(asset.bytes));
    else if (!asset.played_by.empty())
      refused_sounds.push_back(asset.path);
  }
  movie.bytes = load.tally.total();
  movie.assets_read = true;
  movie.id = ++last_movie_id;
  if (listeners_.sound_refused)
    for (const auto& file : refused_sounds) listeners_.sound_refused(movie.id, file);
  // The movie handed out keeps the parsed one alive; when the last holder lets it go, the page
  // forgets what it decoded for it.
  const int holder = load.holder;
  load.holder = 0;
  std::shared_ptr<const Movie> handed(
      load.movie.get(), [kept = std::move(load.movie), holder, released = listeners_.released](const Movie* m) mutable {
        const MovieId id = m->id;
        kept.reset();
        host_assets_release(holder);
        if (released) released(id);
      });
  LoadEvent e;
  e.ticket = load.ticket;
  e.kind = LoadEvent::Kind::Complete;
  e.movie = std::move(handed);
  e.warnings = std::move(load.warnings);
  loads_.erase(e.ticket);
  push(std::move(e));
}

}  // namespace media::web
