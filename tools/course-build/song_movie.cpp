#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tools/course-build/art.hpp"
#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/look.hpp"
#include "tools/course-build/movie_builder.hpp"
#include "tools/course-build/text_fit.hpp"

namespace coursebuild {

namespace {

constexpr std::size_t kLinesOnScreen = 4;  // one verse
constexpr double kDim = 0.35;              // a line not being sung

// Alpha keys that hold each value from its frame until the next one's (a later step on the same
// frame wins), for a clip of `frames` frames.
json step_keys(const std::vector<std::pair<int, double>>& steps, int frames) {
  std::vector<std::pair<int, double>> held;
  for (const auto& [frame, alpha] : steps) {
    if (frame > frames) continue;
    if (!held.empty() && held.back().first >= frame) held.pop_back();
    if (held.empty() || held.back().second != alpha) held.emplace_back(frame, alpha);
  }
  json keys = json::array();
  for (std::size_t k = 0; k < held.size(); ++k) {
    if (k > 0 && held[k].first - 1 > held[k - 1].first) keys.push_back({{"frame", held[k].first - 1}, {"alpha", held[k - 1].second}});
    keys.push_back({{"frame", held[k].first}, {"alpha", held[k].second}});
  }
  return keys;
}

}  // namespace

// A song: its title, a row of pictures that hop one after the other on the beat, and the rhyme,
// each line lit while it is sung. The clip plays once, as long as the music, which starts on
// its first frame.
PackageMovie build_song(const CourseSong& song, const SongAudio& audio) {
  MovieBuilder movie;
  movie.add_symbol("Root", {{"children", {art::instance("song_mc", "Song", 0, 0)}}});

  const int frames = static_cast<int>(std::ceil(audio.seconds * look::kFps)) + 1;
  auto frame_at = [&](double seconds) { return std::clamp(1 + static_cast<int>(std::lround(seconds * look::kFps)), 1, frames); };

  json c = json::array();
  c.push_back(art::rect(look::kContentLeft, look::kContentTop, look::kContentWidth, look::kContentHeight,
                        look::pastel(song.number + 2), 28));
  const double title_size = fitting_text_size(song.title, 1100, 64, 48, 12, true);
  c.push_back(art::text(90, 140, 1100, 64, song.title, {title_size, look::kInk, art::Align::Center, true}));

  // Pictures hop in turn, one per beat, from the first beat of the music to its end.
  const double pic = 140;
  const int count = static_cast<int>(song.pictures.size());
  const double spacing = look::kContentWidth / count;
  const double base_y = 215;
  std::vector<json> keys(song.pictures.size(), json::array());
  for (int i = 0; i < count; ++i) keys[i].push_back({{"frame", 1}, {"y", base_y}});
  const int beats = static_cast<int>(audio.seconds / song.beat_seconds) - 2;
  for (int b = 1; b < beats; ++b) {
    const int i = b % count;
    const int start = frame_at(b * song.beat_seconds);
    const int top = frame_at((b + 0.4) * song.beat_seconds);
    const int end = frame_at((b + 0.9) * song.beat_seconds);
    if (!(start < top && top < end)) continue;
    keys[i].push_back({{"frame", start}, {"y", base_y}});
    keys[i].push_back({{"frame", top}, {"y", base_y - 40}});
    keys[i].push_back({{"frame", end}, {"y", base_y}});
  }
  for (int i = 0; i < count; ++i) {
    json p = art::image(look::kContentLeft + spacing * (i + 0.5) - pic / 2, base_y, pic, pic,
                        movie.picture(song.pictures[i]));
    p["keys"] = keys[i];
    c.push_back(p);
  }

  // The rhyme, a verse at a time: the lines of the verse being sung are on the screen, dim
  // until their slot, bright while sung, dim again after; the next verse takes their places
  // when its first line starts.
  const double line_h = 58, first_line = 400;
  double size = 40;
  for (const auto& line : song.lines) size = std::min(size, fitting_text_size(line, 1120, line_h, 40, 12, true));
  const std::size_t verses = (song.lines.size() + kLinesOnScreen - 1) / kLinesOnScreen;
  for (std::size_t i = 0; i < song.lines.size(); ++i) {
    const std::size_t verse = i / kLinesOnScreen;
    const double y = first_line + static_cast<double>(i % kLinesOnScreen) * (line_h + 8);
    json line = art::text(70, y, 1140, line_h, song.lines[i], {size, look::kInk, art::Align::Center, true});
    std::vector<std::pair<int, double>> steps{{1, verse == 0 ? kDim : 0.0}};
    if (verse > 0) steps.emplace_back(frame_at(audio.line_starts[verse * kLinesOnScreen]), kDim);
    steps.emplace_back(frame_at(audio.line_starts[i]), 1.0);
    steps.emplace_back(frame_at(audio.line_starts[i] + audio.line_seconds), kDim);
    if (verse + 1 < verses) steps.emplace_back(frame_at(audio.line_starts[(verse + 1) * kLinesOnScreen]), 0.0);
    line["keys"] = step_keys(steps, frames);
    c.push_back(line);
  }

  movie.add_symbol("Song", {{"frames", frames},
                            {"autoplay", true},
                            {"loop", false},
                            {"sounds", {{{"frame", 1}, {"path", "music/song" + std::to_string(song.number) + ".mp3"}}}},
                            {"children", c}});
  return movie.finish("song/song" + std::to_string(song.number), "Root");
}

}  // namespace coursebuild
