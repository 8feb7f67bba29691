#include <algorithm>
#include <cmath>

#include "tools/course-build/art.hpp"
#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/look.hpp"
#include "tools/course-build/movie_builder.hpp"
#include "tools/course-build/text_fit.hpp"

namespace coursebuild {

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

  // The rhyme: every line dim until its slot, bright while it is sung, dim again after.
  const double line_h = 58, first_line = 400;
  double size = 40;
  for (const auto& line : song.lines) size = std::min(size, fitting_text_size(line, 1120, line_h, 40, 12, true));
  for (std::size_t i = 0; i < song.lines.size(); ++i) {
    json line = art::text(70, first_line + static_cast<double>(i) * (line_h + 8), 1140, line_h, song.lines[i],
                          {size, look::kInk, art::Align::Center, true});
    const int on = frame_at(audio.line_starts[i]);
    const int off = frame_at(audio.line_starts[i] + audio.line_seconds);
    json k = json::array({{{"frame", 1}, {"alpha", 0.35}}});
    if (on > 2) k.push_back({{"frame", on - 1}, {"alpha", 0.35}});
    k.push_back({{"frame", on}, {"alpha", 1.0}});
    if (off - 1 > on) k.push_back({{"frame", off - 1}, {"alpha", 1.0}});
    if (off > on && off < frames) k.push_back({{"frame", off}, {"alpha", 0.35}});
    line["keys"] = k;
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
