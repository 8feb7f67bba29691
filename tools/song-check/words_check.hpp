#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/course-build/course_source.hpp"
#include "tools/course-build/voice_cache.hpp"
#include "tools/song-check/recogniser.hpp"
#include "tools/song-check/word_errors.hpp"

namespace songcheck {

// One line of a song and what the recogniser heard of it three ways.
struct HeardLine {
  std::string said;
  std::string sung;         // cut from the song as it ships, music and all
  std::string voice_alone;  // cut from the sung voice without the music
  std::string spoken;       // the line said by the course's speaking voice, as its words are
};

// How well a recogniser follows a song's words: each line's stretch of the song (its phrase,
// with 0.3 s of silence either side) against the same line spoken by the course voice, both
// decoded the same way.
struct SongWords {
  std::vector<HeardLine> lines;
  WordTally sung, voice_alone, spoken;
  // The sung words' accuracy as a share of the spoken words' (1 when both are heard alike).
  double sung_to_spoken() const { return spoken.accuracy() > 0 ? sung.accuracy() / spoken.accuracy() : 0.0; }
};

// Makes (or finds in `cache`) the song as the builder does, says each line with `course.voice`,
// and recognises all of them. `work` is an empty folder for the WAVs. Throws CourseError.
SongWords measure_song_words(const coursebuild::Course& course, const coursebuild::CourseSong& song,
                             coursebuild::VoiceCache& cache, const Recogniser& recogniser,
                             const std::filesystem::path& work);

}  // namespace songcheck
