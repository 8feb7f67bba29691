/*
 * Keeps one entry in voices_ for each channel that counts as playing, whether its sound is heard
 * or still on its way. A sound not yet in the page goes from play() through a fetch, the size
 * checks in opened() and read(), and the decode asked for by finished(), until decoded() starts
 * the channels waiting for it. A failure on that path goes through end_fetch(), which remembers
 * the file in refused_ and drops those channels. What a movie has fetched is held in the page
 * under its id in holders_, until movie_released() or the destructor lets it go.
 */
#include "web/web_sound.hpp"

#include "media/log.hpp"
#include "media/package_rules.hpp"
#include "web/host_calls.hpp"
#include "web/web_rules.hpp"

namespace media::web {

namespace {
constexpr int kDecodeMp3 = 3;   // host_asset_decode's kind for a sound
constexpr int kUndecodable = -2;
constexpr std::string_view kNotMp3 = "the browser can't decode it as MP3 audio";
}  // namespace

WebSound::WebSound(Log& log) : log_(log) {}

WebSound::~WebSound() {
  host_sound_stop_all();
  for (const auto& [request, fetch] : fetches_) host_fetch_abort(request);
  for (const auto& [movie, holder] : holders_) host_assets_release(holder);
}

void WebSound::refuse(const std::string& file, const std::string& why) {
  log_.again(unplayable_sound(file, why));
}

// The id is made on a movie's first use and stays the same until the movie is released, so one
// release call covers everything held under it.
int WebSound::holder_of(MovieId movie) {
  auto [it, fresh] = holders_.try_emplace(movie, 0);
  if (fresh) it->second = next_host_id();
  return it->second;
}

// The channel is recorded only once the page has taken the sound; a refusal returns 0 and leaves
// no entry that playing() would report.
ChannelId WebSound::start(ChannelId channel, const Voice& voice, bool streamed) {
  if (!host_sound_play(static_cast<int>(channel), voice.file.c_str(), static_cast<double>(voice.movie),
                       streamed ? 1 : 0))
    return 0;
  voices_[channel] = voice;
  return channel;
}

ChannelId WebSound::play(const std::string& file, MovieId movie, bool streamed, SoundBytes bytes) {
  // This refusal counts for one movie only and is silent, while refused_ below applies to every
  // movie and logs its line again.
  if (!bytes)
    if (auto it = refused_with_movie_.find(movie); it != refused_with_movie_.end() && it->second.count(file)) return 0;
  if (auto r = refused_.find(file); r != refused_.end()) {
    refuse(file, r->second);
    return 0;
  }
  const auto channel = static_cast<ChannelId>(next_host_id());
  Voice voice{movie, file, false};
  // A sound the movie carried was decoded with it (the page decodes it now if it could not then).
  if (bytes) return start(channel, voice, streamed);
  auto& fetched = fetched_[movie];
  if (fetched.count(file) || host_asset_hold(holder_of(movie), file.c_str())) {
    fetched.insert(file);
    return start(channel, voice, streamed);
  }
  if (!is_web_requestable_path(file)) {
    refuse(file, "its name can't be asked for from the web server");
    return 0;
  }
  // The channel plays from now on: its sound starts once it has come and been decoded.
  voice.waiting = true;
  voices_[channel] = voice;
  // A second play by the same movie joins the request under way, as its channel is already waiting
  // in voices_. Another movie makes a request of its own.
  for (const auto& [request, fetch] : fetches_)
    if (fetch.file == file && fetch.movie == movie) return channel;
  const int request = next_host_id();
  fetches_[request] = {file, movie};
  host_fetch_start(request, file.c_str());
  return channel;
}

void WebSound::stop(ChannelId channel) {
  auto it = voices_.find(channel);
  if (it == voices_.end()) return;
  // A waiting channel has no source in the page to stop. Its fetch carries on, and the decoded
  // sound then serves later plays of that movie.
  if (!it->second.waiting) host_sound_stop(static_cast<int>(channel));
  voices_.erase(it);
}

void WebSound::stop_all() {
  host_sound_stop_all();
  voices_.clear();
}

void WebSound::stop_movie(MovieId movie) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.movie == movie) {
      if (!it->second.waiting) host_sound_stop(static_cast<int>(it->first));
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

bool WebSound::playing(ChannelId channel) const { return voices_.count(channel) > 0; }

void WebSound::ended(ChannelId channel) { voices_.erase(channel); }

void WebSound::failed(ChannelId channel, int status) {
  auto it = voices_.find(channel);
  if (it == voices_.end()) return;
  refuse(it->second.file, status == kUndecodable ? std::string(kNotMp3) : http_refusal(status));
  voices_.erase(it);
}

void WebSound::end_fetch(int request, const std::string& why) {
  auto it = fetches_.find(request);
  if (it == fetches_.end()) return;
  // Copied because the erase destroys the entry, and the file name is needed afterwards.
  const Fetch fetch = it->second;
  fetches_.erase(it);
  refused_[fetch.file] = why;
  refuse(fetch.file, why);
  // The channels that waited for it end without a sound.
  std::erase_if(voices_, [&](const auto& v) { return v.second.waiting && v.second.file == fetch.file; });
}

bool WebSound::opened(int request, std::optional<std::uint64_t> length) {
  // A response without a stated length passes here and is held to the same limit by read() as its
  // bytes come in.
  if (length && *length > file_size_limit(FileKind::Sound)) {
    end_fetch(request, too_large_reason(FileKind::Sound));
    return false;
  }
  return true;
}

bool WebSound::read(int request, std::uint64_t so_far) {
  if (so_far <= file_size_limit(FileKind::Sound)) return true;
  host_fetch_abort(request);
  end_fetch(request, too_large_reason(FileKind::Sound));
  return false;
}

void WebSound::finished(int request, std::uint64_t size) {
  auto it = fetches_.find(request);
  if (it == fetches_.end()) return;
  // The final size is checked once more. When read() refuses, it has already erased this entry, so
  // the iterator is used only after it returns true.
  if (!read(request, size)) return;
  // The page decodes the body it holds; the bytes need not come into the module at all.
  host_asset_decode(holder_of(it->second.movie), request, it->second.file.c_str(), kDecodeMp3);
}

void WebSound::fetch_failed(int request, int status) { end_fetch(request, http_refusal(status)); }

bool WebSound::decoded(int request, bool ok) {
  // A request that movie_released() has dropped is no longer listed, so a late decode result for
  // it is ignored.
  auto it = fetches_.find(request);
  if (it == fetches_.end()) return false;
  if (!ok) {
    end_fetch(request, std::string(kNotMp3));
    return false;
  }
  const Fetch fetch = it->second;
  fetches_.erase(it);
  fetched_[fetch.movie].insert(fetch.file);
  // Every channel that waited for this file starts now; one of another movie holds it too.
  std::vector<ChannelId> waiting;
  // Channels are collected first because the loop below erases from voices_ and start() inserts
  // into it again.
  for (const auto& [channel, voice] : voices_)
    if (voice.waiting && voice.file == fetch.file) waiting.push_back(channel);
  for (ChannelId channel : waiting) {
    Voice voice = voices_[channel];
    voices_.erase(channel);
    // If movie 1's fetch comes in while movie 2 also waits for the file, movie 2 takes its own
    // hold, so releasing movie 1 doesn't end movie 2's claim.
    if (voice.movie != fetch.movie && !fetched_[voice.movie].count(voice.file) &&
        host_asset_hold(holder_of(voice.movie), voice.file.c_str()))
      fetched_[voice.movie].insert(voice.file);
    voice.waiting = false;
    // start() puts the channel back under the same number if the page accepts it; otherwise it
    // stays erased and playing() turns false.
    start(channel, voice, false);
  }
  return true;
}

void WebSound::refused_with_movie(MovieId movie, const std::string& file) { refused_with_movie_[movie].insert(file); }

void WebSound::movie_released(MovieId movie) {
  refused_with_movie_.erase(movie);
  // Its sounds on their way are not wanted any more either.
  for (auto it = fetches_.begin(); it != fetches_.end();) {
    if (it->second.movie == movie) {
      // Another movie waiting for the same file has its own request, so this abort doesn't leave
      // its channels waiting.
      host_fetch_abort(it->first);
      it = fetches_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(voices_, [&](const auto& v) { return v.second.waiting && v.second.movie == movie; });
  fetched_.erase(movie);
  if (auto it = holders_.find(movie); it != holders_.end()) {
    host_assets_release(it->second);
    holders_.erase(it);
  }
}

}  // namespace media::web
