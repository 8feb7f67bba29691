#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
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

// One note of the melody where it sounds in the song.
struct ScoredNote {
  double start = 0;                  // seconds from the start of the song
  double seconds = 0;
  std::string pitch;                 // "C4", or empty for a rest
  std::size_t line = 0;              // the line of the rhyme sung over it
};

// How long a song sings, from its first sung note to the end of its last phrase: long enough to
// join in (two or three verses), short enough to sing to the end.
inline constexpr double kMinSingingSeconds = 30;
inline constexpr double kMaxSingingSeconds = 60;

// When everything in a song happens: a phrase of melody alone, then one phrase per line, one
// syllable on each note (each note's pitch two octaves under the melody's, where the voice sings
// it), then a short tail while the last note dies away.
struct SongScore {
  std::vector<ScoredNote> notes;     // the sung phrases, in order (the lead-in is not scored)
  std::vector<double> line_starts;
  double line_seconds = 0;           // the longest phrase
  double lead_seconds = 0;
  double singing_seconds = 0;        // from the first phrase's start to the last phrase's end
  double seconds = 0;
  std::vector<std::vector<int>> syllables;  // per line, how many syllables each word is sung on
};

// A note's frequency in hertz from its name ("C4", "F#4", "Bb3"); A4 is 440 Hz.
double note_frequency(const std::string& pitch);

// The song's timing: the melody cut into as many equal phrases as the rhyme has lines, each line
// with exactly as many syllables as its phrase has notes (rests aside). A word has the syllables
// of festival's English lexicon (the CMU dictionary, so "hello" 2, "baa" 2, "eyes" 1), which is
// flite's too, whichever flite voice `singer` sings it. Throws CourseError naming the song's file and line when a
// line and its phrase do not match, and naming the file when the song sings for less than
// kMinSingingSeconds or more than kMaxSingingSeconds.
SongScore score_song(const CourseSong& song, const VoiceSettings& singer, VoiceCache& cache);

// The voice alone, timed as in the song (lead-in included): each word said by the flite voice
// `singer` (the course's song_voice: its spoken voice, flite `rms`, unless course.json names
// another) at its speed, each of its syllables re-pitched onto its note and its vowels stretched
// to the note's length by a pitch-synchronous overlap-add, the consonants kept at their spoken
// length; a 22.05 kHz mono WAV at `wav`. Throws CourseError.
void sing_voice_track(const CourseSong& song, const VoiceSettings& singer, VoiceCache& cache,
                      const std::filesystem::path& wav);

// Makes (or finds in the cache) the music of `song`: the melody's first phrase plucked with sox
// alone, then the rhyme sung as sing_voice_track sings it (a short rest after each word), the
// whole at the spoken words' loudness (SpeechLevel). Throws CourseError.
SongAudio make_song_audio(const CourseSong& song, const VoiceSettings& singer, VoiceCache& cache);

}  // namespace coursebuild
