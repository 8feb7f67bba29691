// The song screen shows the verse being sung, four lines at a time, and lights the line sung.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/look.hpp"

namespace {

using namespace coursebuild;
using nlohmann::json;

// A line's alpha at `frame`, following its keys as the player tweens them (held before the
// first key and after the last).
double alpha_at(const json& keys, int frame) {
  if (frame <= keys.front()["frame"].get<int>()) return keys.front()["alpha"];
  for (std::size_t k = 1; k < keys.size(); ++k) {
    const int f0 = keys[k - 1]["frame"], f1 = keys[k]["frame"];
    if (frame > f1) continue;
    const double a0 = keys[k - 1]["alpha"], a1 = keys[k]["alpha"];
    return a0 + (a1 - a0) * (frame - f0) / (f1 - f0);
  }
  return keys.back()["alpha"];
}

TEST(SongMovie, EachVerseTakesTheScreenWhenItsFirstLineStartsAndTheSungLineIsLit) {
  CourseSong song;
  song.number = 2;
  song.title = "Test";
  for (int i = 0; i < 10; ++i) song.lines.push_back("Line " + std::to_string(i));  // two verses and a half
  song.beat_seconds = 0.5;
  song.pictures = {"1f534"};
  SongAudio audio;  // a 2 s lead-in, then 2 s a line
  for (int i = 0; i < 10; ++i) audio.line_starts.push_back(2.0 + 2.0 * i);
  audio.line_seconds = 2;
  audio.seconds = 23.5;

  const PackageMovie movie = build_song(song, audio);
  std::vector<json> lines;
  for (const auto& child : movie.document["symbols"]["Song"]["children"])
    if (child.contains("text") && child["text"]["text"].get<std::string>().rfind("Line ", 0) == 0) lines.push_back(child);
  ASSERT_EQ(lines.size(), 10u);
  for (std::size_t i = 4; i < 10; ++i)
    EXPECT_EQ(lines[i]["y"], lines[i % 4]["y"]) << "line " << i << " takes the place of line " << i % 4;

  auto frame_at = [](double seconds) { return 1 + static_cast<int>(seconds * look::kFps); };
  struct Case {
    double seconds;
    int lit;                  // the line sung, -1 for none
    std::size_t first_shown;  // the verse on the screen starts with this line
  };
  const std::vector<Case> cases{
      {1.0, -1, 0},   // the lead-in: the first verse, dim
      {3.0, 0, 0},    {9.0, 3, 0},
      {11.0, 4, 4},   // the second verse replaces the first as its first line starts
      {17.0, 7, 4},   {19.0, 8, 8},   {21.0, 9, 8},
      {23.0, -1, 8},  // the tail: the last verse stays
  };
  for (const auto& c : cases) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const double alpha = alpha_at(lines[i]["keys"], frame_at(c.seconds));
      const bool shown = i >= c.first_shown && i < c.first_shown + 4;
      const double expected = !shown ? 0.0 : static_cast<int>(i) == c.lit ? 1.0 : 0.35;
      EXPECT_DOUBLE_EQ(alpha, expected) << "line " << i << " at " << c.seconds << " s";
    }
  }
}

}  // namespace
