#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/course/course_fixture.hpp"
#include "tools/course-build/course_error.hpp"
#include "tools/course-build/process_runner.hpp"
#include "tools/course-build/song_audio.hpp"
#include "tools/song-check/note_match.hpp"
#include "tools/song-check/pitch_tracker.hpp"

namespace {

using namespace course_test;
using namespace coursebuild;

// Festival counts the syllables; flite says the words that are sung.
bool singing_tools_missing() {
  return !run_program({"sox", "--version"}).ok() || !run_program({"festival", "--version"}).ok() ||
         !run_program({"flite", "-h"}).ok();
}

// Two phrases of four beats, sung `verses` times over; the rest is not sung on, and "baa" and
// "hello" take two notes each. Ten verses at 0.4 s a beat sing for 32 s.
CourseSong test_song(int verses = 10) {
  CourseSong song;
  song.number = 1;
  song.title = "Test";
  for (int v = 0; v < verses; ++v) {
    song.lines.insert(song.lines.end(), {"Sheep say baa,", "Hello, friend!"});
    song.melody.insert(song.melody.end(),
                       {{"C4", 1}, {"E4", 1}, {"G4", 1}, {"E4", 1}, {"F4", 1}, {"", 1}, {"A4", 1}, {"G4", 1}});
  }
  song.beat_seconds = 0.4;
  song.file = "songs/test.json";
  return song;
}

std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

const VoiceSettings kSinger{"rms", 100, 0, kFliteEngine};

TEST(SongAudio, EachLineIsSungOverItsOwnPhraseAndTheSongIsCachedAndRepeatable) {
  if (singing_tools_missing()) GTEST_SKIP() << "sox, festival or flite missing; run scripts/setup";
  const CourseSong song = test_song();
  VoiceCache cache(fresh_folder("song-cache"), {});

  const SongAudio audio = make_song_audio(song, kSinger, cache);
  EXPECT_GT(fs::file_size(audio.mp3), 5000u);
  ASSERT_EQ(audio.line_starts.size(), 20u);
  EXPECT_DOUBLE_EQ(audio.line_starts[0], 1.6) << "the first phrase of the melody plays alone first";
  EXPECT_DOUBLE_EQ(audio.line_starts[1], 3.2);
  EXPECT_DOUBLE_EQ(audio.line_seconds, 1.6);
  EXPECT_LT(audio.line_starts.back() + audio.line_seconds, audio.seconds);
  EXPECT_EQ(cache.made(), 1);

  const SongAudio again = make_song_audio(song, kSinger, cache);
  EXPECT_EQ(cache.made(), 1) << "the second time comes from the cache";
  EXPECT_EQ(again.line_starts, audio.line_starts);
  EXPECT_DOUBLE_EQ(again.seconds, audio.seconds);
  for (const auto& e : fs::directory_iterator(cache.folder()))
    EXPECT_EQ(e.path().filename().string().rfind("tmp-", 0), std::string::npos) << "scratch left: " << e.path();

  VoiceCache other(fresh_folder("song-cache-2"), {});
  EXPECT_EQ(bytes_of(make_song_audio(song, kSinger, other).mp3), bytes_of(audio.mp3)) << "same song, same bytes";
}

TEST(SongAudio, ScoreGivesEachNoteItsTimeAndLineAndEachWordItsSyllables) {
  if (singing_tools_missing()) GTEST_SKIP() << "festival missing; run scripts/setup";
  VoiceCache cache(fresh_folder("song-score"), {});
  const SongScore score = score_song(test_song(), kSinger, cache);
  ASSERT_EQ(score.notes.size(), 80u);
  EXPECT_DOUBLE_EQ(score.notes[0].start, 1.6);
  EXPECT_EQ(score.notes[3].line, 0u);
  EXPECT_EQ(score.notes[4].line, 1u);
  EXPECT_EQ(score.notes[8].line, 2u);
  EXPECT_EQ(score.notes[5].pitch, "");
  EXPECT_EQ(score.notes[0].pitch, "C2") << "the spoken voice sings two octaves under the melody, where it talks";
  EXPECT_EQ(score.notes[6].pitch, "A2");
  ASSERT_EQ(score.syllables.size(), 20u);
  EXPECT_EQ(score.syllables[0], (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(score.syllables[1], (std::vector<int>{2, 1}));
  EXPECT_DOUBLE_EQ(score.singing_seconds, 32.0);
  EXPECT_DOUBLE_EQ(score.seconds, 1.6 + 32.0 + 1.5) << "the lead-in, the singing, the tail";
}

TEST(SongAudio, ALineOffItsPhraseOrASongTooShortOrTooLongToJoinInIsRefusedNamingFileAndPlace) {
  if (singing_tools_missing()) GTEST_SKIP() << "festival missing; run scripts/setup";
  struct Case {
    std::vector<std::string> lines;
    std::vector<SongNote> melody;
    std::string expected;
  };
  const std::vector<Case> cases{
      {{"Hello, my friend!", "How are you today?"}, test_song(1).melody,
       "songs/test.json: lines[1]: \"How are you today?\" is sung on 5 syllables"},
      {{"Hi", "Hi"}, {{"C4", 1}, {"D4", 1}, {"E4", 1}}, "songs/test.json: melody: 3 beats do not split into 2"},
      {{"Hi", "Hi"}, {{"C4", 1}, {"D4", 2}, {"E4", 1}}, "songs/test.json: melody: the note D4 at beat 2 runs over"},
      // Sung once through, the verse is too short to join in; thirty times, too long.
      {test_song(1).lines, test_song(1).melody,
       "songs/test.json: melody: the song sings for 3.2 s (8 beats of 0.40 s); a song a child joins in sings for 30 to 60 s"},
      {test_song(9).lines, test_song(9).melody, "songs/test.json: melody: the song sings for 28.8 s"},
      {test_song(19).lines, test_song(19).melody, "songs/test.json: melody: the song sings for 60.8 s"},
  };
  VoiceCache cache(fresh_folder("song-refused"), {});
  for (const auto& c : cases) {
    CourseSong song = test_song();
    song.lines = c.lines;
    song.melody = c.melody;
    try {
      make_song_audio(song, kSinger, cache);
      ADD_FAILURE() << "accepted: " << c.expected;
    } catch (const CourseError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what();
    }
  }
  EXPECT_EQ(cache.made(), 0);
}

std::vector<float> samples_of(const fs::path& wav, VoiceCache& cache) {
  const fs::path raw = cache.scratch(".f32");
  cache.run_sox({wav.string(), "-t", "raw", "-e", "floating-point", "-b", "32", "-r", "22050", "-c", "1", raw.string()});
  std::ifstream in(raw, std::ios::binary);
  std::vector<float> samples(fs::file_size(raw) / sizeof(float));
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
  return samples;
}

// The spoken voice's words, re-pitched syllable by syllable: nearly every voiced frame sounds the
// note playing then (festival's singing reached 91 % on the course's songs), nothing sounds over
// the lead-in, a syllable holds on over a rest inside its word, and each word's last note ends
// early for the gap.
TEST(SongAudio, TheSungVoiceSitsOnItsNotesAndIsSilentOverRestsAndGaps) {
  if (singing_tools_missing()) GTEST_SKIP() << "sox, festival or flite missing; run scripts/setup";
  const CourseSong song = test_song();
  VoiceCache cache(fresh_folder("song-voice"), {});
  const fs::path wav = cache.folder() / "voice.wav";
  sing_voice_track(song, kSinger, cache, wav);
  const auto samples = samples_of(wav, cache);
  const SongScore score = score_song(song, kSinger, cache);
  EXPECT_NEAR(static_cast<double>(samples.size()) / 22050, score.lead_seconds + score.singing_seconds, 0.01);

  // "hel-" is held over the rest inside "hello": scored on the note it holds.
  SongScore held = score;
  for (std::size_t i = 1; i < held.notes.size(); ++i)
    if (held.notes[i].pitch.empty()) held.notes[i].pitch = held.notes[i - 1].pitch;
  const auto match = songcheck::match_notes(songcheck::PitchTracker(22050, 55).track(samples), held);
  EXPECT_GT(match.voiced, 500);
  EXPECT_GT(match.share(), 0.95) << match.on_note << " of " << match.voiced << " voiced frames on the note";

  auto loudest = [&](double from, double to) {
    float peak = 0;
    for (auto i = static_cast<std::size_t>(from * 22050); i < static_cast<std::size_t>(to * 22050); ++i)
      peak = std::max(peak, std::fabs(samples[i]));
    return peak;
  };
  EXPECT_GT(loudest(1.6, 3.2), 0.1f) << "the first line is sung";
  EXPECT_LT(loudest(0.0, 1.59), 0.001f) << "the lead-in is the melody's alone";
  // "Hello, friend!" from 3.2 s: "hel-" on F4 held over the rest inside the word (3.2-4.0 s),
  // "-lo" on A4 (4.0-4.4 s) and "friend" on G4 (4.4-4.8 s), each word's last note sung for its
  // first three quarters: quiet from 4.3 to 4.4 s and from 4.7 s to the next line.
  EXPECT_GT(loudest(3.7, 3.9), 0.1f) << "a syllable holds on over a rest inside its word";
  EXPECT_LT(loudest(4.31, 4.39), 0.01f) << "the gap between two words";
  EXPECT_LT(loudest(4.71, 4.79), 0.01f) << "the gap at the end of a line";
  EXPECT_GT(loudest(4.4, 4.7), 0.1f);
}

TEST(SongAudio, NoteFrequenciesFollowEqualTemperament) {
  const std::vector<std::pair<std::string, double>> cases{
      {"A4", 440.0}, {"C4", 261.63}, {"C5", 523.25}, {"F#4", 369.99}, {"Bb3", 233.08}, {"E2", 82.41}};
  for (const auto& [note, hz] : cases) EXPECT_NEAR(note_frequency(note), hz, 0.01) << note;
}

}  // namespace
