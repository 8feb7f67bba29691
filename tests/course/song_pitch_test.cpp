/*
 * Tries the measures used to judge singing on made-up input, with no recordings or outside
 * programs. Generated samples go through the pitch tracker, which returns frames with a time and a
 * frequency, 0 Hz meaning unvoiced. The note matcher takes such frames, here written by hand, and
 * counts those that agree with a score. The word tests work on text alone: what was said and what
 * was heard are split into words, compared, and summed in a tally.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/song-check/note_match.hpp"
#include "tools/song-check/pitch_tracker.hpp"
#include "tools/song-check/word_errors.hpp"

namespace {

using namespace songcheck;

constexpr int kRate = 22050;

// A voice-like tone: a fundamental and two weaker overtones, for `seconds`.
std::vector<float> tone(double hz, double seconds) {
  // Half a second gives 11025 samples. The three amplitudes add up to 0.85, so the tone stays
  // within -1 to 1.
  std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * hz * t) + 0.25 * std::sin(4 * M_PI * hz * t) +
                              0.1 * std::sin(6 * M_PI * hz * t));
  }
  return s;
}

// The median of the voiced frames, or 0 if there are none. A few stray frames, at the tone's edges
// for example, can't move it as they would a mean; with an even count it is the upper of the
// middle two.
double median_hz(const std::vector<PitchFrame>& frames) {
  std::vector<double> hz;
  for (const auto& f : frames)
    if (f.hz > 0) hz.push_back(f.hz);
  if (hz.empty()) return 0;
  std::nth_element(hz.begin(), hz.begin() + static_cast<long>(hz.size() / 2), hz.end());
  return hz[hz.size() / 2];
}

TEST(PitchTracker, FindsTheFundamentalOfTonesAcrossTheSingingRange) {
  const PitchTracker tracker(kRate);
  for (double hz : {82.4, 196.0, 261.6, 440.0, 523.3, 880.0}) {
    const auto frames = tracker.track(tone(hz, 0.5));
    ASSERT_FALSE(frames.empty());
    int voiced = 0;
    for (const auto& f : frames) voiced += f.hz > 0;
    EXPECT_GT(voiced, static_cast<int>(frames.size()) * 9 / 10) << hz;
    // One percent is far tighter than a semitone, about 6 percent, so a tracker that locks onto an
    // overtone or half the frequency fails.
    EXPECT_NEAR(median_hz(frames), hz, hz * 0.01) << "not an octave off, not a fifth off";
  }
}

TEST(PitchTracker, SilenceAndNoiseAreUnvoiced) {
  const PitchTracker tracker(kRate);
  std::vector<float> sound = tone(300, 0.3);
  sound.resize(sound.size() + kRate / 2, 0.0f);  // silence after the tone
  std::uint32_t seed = 12345;
  for (int i = 0; i < kRate / 2; ++i) {  // then loud white noise
    // The fixed seed and the wrap-around of 32-bit unsigned arithmetic give the same noise on
    // every run. The upper 24 bits are kept, which a float holds exactly, and scaled to -0.5 up to
    // just under 0.5.
    seed = seed * 1664525u + 1013904223u;
    sound.push_back(static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) - 0.5f);
  }
  int voiced_after = 0;
  // The tone ends at 0.3 s; counting from 0.35 s leaves out frames near its end.
  for (const auto& f : tracker.track(sound)) voiced_after += f.seconds > 0.35 && f.hz > 0;
  EXPECT_LT(voiced_after, 5);
}

TEST(NoteMatch, CountsVoicedFramesWithinASemitoneOfTheNotePlayingThen) {
  coursebuild::SongScore score;
  // A4 plays from 1.0 to 1.5 s, an empty pitch is a rest until 2.0 s, and C5 plays until 2.5 s.
  score.notes = {{1.0, 0.5, "A4", 0}, {1.5, 0.5, "", 0}, {2.0, 0.5, "C5", 0}};
  struct Case {
    double seconds, hz;
    bool on_note;
  };
  const std::vector<Case> cases{
      {1.1, 440.0, true},   {1.2, 466.0, true},   // a semitone sharp still counts
      {1.3, 494.0, false},  {1.4, 220.0, false},  // a tone sharp, an octave low
      {1.7, 440.0, false},                        // singing over a rest
      {2.2, 523.0, true},   {3.0, 523.0, false},  // after the last note
  };
  std::vector<PitchFrame> frames{{1.05, 0.0}};  // unvoiced: not counted
  int expected = 0;
  for (const auto& c : cases) {
    frames.push_back({c.seconds, c.hz});
    expected += c.on_note;
    // Matching each frame alone shows which case is wrong; the totals below could hide two errors
    // that cancel out.
    const NoteMatch alone = match_notes({{c.seconds, c.hz}}, score);
    EXPECT_EQ(alone.on_note, c.on_note ? 1 : 0) << c.seconds << " s, " << c.hz << " Hz";
  }
  const NoteMatch m = match_notes(frames, score);
  // The unvoiced frame put in first must not be counted, so seven voiced frames are left, three of
  // them on their note.
  EXPECT_EQ(m.voiced, static_cast<int>(cases.size()));
  EXPECT_EQ(m.on_note, expected);
}

}  // namespace

namespace {

TEST(WordErrors, CountTheFewestWordsPutInLeftOutOrHeardWrong) {
  struct Case {
    std::string said, heard;
    int errors;
  };
  const std::vector<Case> cases{
      {"Hello, my friend!", "hello my friend", 0},  // case and punctuation aside
      {"Hello, my friend!", "hello friend", 1},     // one left out
      {"Bright and new!", "brighton and blue", 2},  // two heard wrong
      {"Nine and ten!", "nine eleven ten", 1},      // one heard wrong
      {"Moon is high,", "blue man is i", 3},        // one put in, two wrong
      {"Let's sing!", "let's sing", 0},             // an apostrophe is part of the word
      {"Sheep say baa,", "", 3},                    // nothing heard
      {"", "a b", 2},
  };
  // A word put in, left out or replaced costs one error each. For "Moon is high," heard as "blue
  // man is i", "is" matches, "blue" is put in, and "man" and "i" replace "moon" and "high": three.
  for (const auto& c : cases)
    EXPECT_EQ(word_errors(recogniser_words(c.said), recogniser_words(c.heard)), c.errors) << c.said << " / " << c.heard;
}

TEST(WordErrors, ATallyCanPassAHundredPercentButItsAccuracyStopsAtNothing) {
  WordTally tally;
  // No word matches, so three are replaced and four put in: 7 errors over 3 words, a rate of about
  // 2.33. Accuracy stops at 0 and doesn't go negative.
  tally.add("Hug your teddy,", "ah ago or ten and two years");  // 7 heard for 3 said
  EXPECT_EQ(tally.errors, 7);
  EXPECT_EQ(tally.words, 3);
  EXPECT_GT(tally.rate(), 1.0);
  EXPECT_EQ(tally.accuracy(), 0.0);
  tally.add("Stars are bright,", "stars are bright");
  EXPECT_EQ(tally.words, 6);
  // Errors and words are summed over the lines before dividing: 7 + 0 errors over 3 + 3 words.
  EXPECT_DOUBLE_EQ(tally.rate(), 7.0 / 6.0);
  EXPECT_EQ(WordTally{}.rate(), 0.0) << "nothing said, nothing wrong";
}

}  // namespace
