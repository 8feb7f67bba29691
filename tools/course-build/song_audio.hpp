#pragma once

#include <filesystem>
#include <vector>

#include "tools/course-build/course_source.hpp"
#include "tools/course-build/voice_cache.hpp"

namespace coursebuild {

// The music of one song: an MP3 of the synthesised melody with the rhyme sung over it, and
// when each line starts, so that the song's movie can light up the line being sung.
struct SongAudio {
  std::filesystem::path mp3;
  std::vector<double> line_starts;   // seconds from the start, one per line
  double line_seconds = 0;           // how long each line's slot lasts
  double seconds = 0;                // the whole song
};

// Makes (or finds in the cache) the music of `song`. The melody is plucked with sox, one
// phrase of the melody per line of the rhyme; each line is spoken with `voice` at the start of
// its slot; the melody repeats under the whole rhyme. Throws CourseError.
SongAudio make_song_audio(const CourseSong& song, const VoiceSettings& voice, VoiceCache& cache);

}  // namespace coursebuild
