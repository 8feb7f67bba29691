/*
 * Checks how a spoken WAV is cut to its voice: the quiet before and after is shortened, a missing
 * tail is filled up with silence, and the end can fade out. The tests build samples in memory with
 * `word`, write them as a WAV, run `trim_speech` from one file to another and read the result back
 * to compare lengths and single samples. The helpers write and read the WAV bytes themselves, so
 * the expected values don't depend on the code under test.
 */
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/course/course_fixture.hpp"
#include "tools/course-build/course_error.hpp"
#include "tools/course-build/speech_trim.hpp"

namespace {

using namespace course_test;
using coursebuild::CourseError;
using coursebuild::SpeechTrim;
using coursebuild::trim_speech;

// At this rate a setting in seconds turns into samples by multiplying by 1000: 0.12 s is 120
// samples.
constexpr int kRate = 1000;  // one sample a millisecond keeps the cases readable

// Writes a 44-byte PCM header and then the samples as given. With two channels only the header
// fields change: the samples count as interleaved, so 30 of them make 15 stereo frames.
void write_wav(const fs::path& file, const std::vector<std::int16_t>& samples, int channels = 1) {
  auto put = [](std::ofstream& out, std::uint32_t v, int bytes) {
    // WAV numbers are little-endian, so the lowest byte goes out first, whatever the byte order of
    // the machine.
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::ofstream out(file, std::ios::binary);
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  out << "RIFF";
  // The RIFF size leaves out the first 8 bytes of the file: 36 more header bytes plus the samples.
  put(out, 36 + data, 4);
  out << "WAVEfmt ";
  put(out, 16, 4);
  put(out, 1, 2);
  put(out, static_cast<std::uint32_t>(channels), 2);
  put(out, kRate, 4);
  put(out, kRate * 2 * static_cast<std::uint32_t>(channels), 4);
  put(out, 2 * static_cast<std::uint32_t>(channels), 2);
  put(out, 16, 2);
  out << "data";
  put(out, data, 4);
  for (auto s : samples) put(out, static_cast<std::uint16_t>(s), 2);
}

std::vector<std::int16_t> read_samples(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> out;
  // Relies on the samples starting right after a 44-byte header, with no other chunk between. The
  // bytes go through `unsigned char` because a negative `char` would spread its sign over the high
  // byte: EC FF must come back as -20.
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
    out.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  return out;
}

// `quiet` samples of faint noise, `voice` loud ones, then `after` faint ones.
std::vector<std::int16_t> word(int quiet, int voice, int after) {
  // The sign flips at each sample, so the tests compare absolute values. The faint parts (20 and
  // 30) stay far below 1% of full scale, about 328, and the voice at 9000 far above it.
  std::vector<std::int16_t> s;
  for (int i = 0; i < quiet; ++i) s.push_back(static_cast<std::int16_t>(i % 2 ? 20 : -20));
  for (int i = 0; i < voice; ++i) s.push_back(static_cast<std::int16_t>(i % 2 ? 9000 : -9000));
  for (int i = 0; i < after; ++i) s.push_back(static_cast<std::int16_t>(i % 2 ? 30 : -30));
  return s;
}

TEST(SpeechTrim, CutsTheLeadingQuietAndKeepsAShortTail) {
  struct Case {
    const char* what;
    std::vector<std::int16_t> in;
    std::size_t length, first_loud;
  };
  // With 300 quiet, 200 loud and 400 quiet samples, 10 + 200 + 120 = 330 are left and the voice
  // starts at index 10. With only 4 quiet samples before it there is nothing to add in front, so
  // it starts at 4.
  const SpeechTrim trim{0.01, 0.01, 0.12};  // 10 samples before, 120 after
  const std::vector<Case> cases = {
      {"long quiet both sides", word(300, 200, 400), 10 + 200 + 120, 10},
      {"hardly any quiet before", word(4, 200, 400), 4 + 200 + 120, 4},
      {"the engine's tail is short: silence is added", word(300, 200, 50), 10 + 200 + 120, 10},
      {"no quiet at all", word(0, 200, 0), 200 + 120, 0},
  };
  const fs::path dir = fresh_folder("speech-trim");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_wav(dir / "in.wav", c.in);
    trim_speech(dir / "in.wav", dir / "out.wav", trim);
    const auto out = read_samples(dir / "out.wav");
    // Fatal on purpose: the checks below index into `out` and need its full length.
    ASSERT_EQ(out.size(), c.length);
    std::size_t first = 0;
    while (first < out.size() && std::abs(out[first]) < 328) ++first;
    EXPECT_EQ(first, c.first_loud);
    EXPECT_EQ(std::abs(out[c.first_loud + 199]), 9000) << "the voice is whole";
  }
}

TEST(SpeechTrim, TheTailFadesOutToSilence) {
  // 80 samples of fade at the end of a 120-sample tail: a voice that runs to the engine's end is
  // brought down to nothing instead of stopping dead.
  const SpeechTrim trim{0.01, 0.01, 0.12, 0.08};
  const fs::path dir = fresh_folder("speech-fade");  // at kRate, one sample a millisecond
  write_wav(dir / "in.wav", word(300, 600, 0));
  trim_speech(dir / "in.wav", dir / "out.wav", trim);
  const auto out = read_samples(dir / "out.wav");
  ASSERT_EQ(out.size(), 10u + 600u + 120u);
  // The voice fills indexes 10 to 609 and the fade only the last 80 of 730 samples, from 650, so
  // the last loud sample must be untouched.
  EXPECT_EQ(std::abs(out[10 + 599]), 9000) << "the voice before the tail is whole";
  EXPECT_EQ(out.back(), 0) << "the last sample is silence";
  // Where the tail carries no voice (the engine stopped), the fade has nothing to bring down;
  // here the voice runs into the fade, so it falls step by step.
  write_wav(dir / "long.wav", word(300, 2000, 0));
  // With no tail after the voice, the 80 faded samples are the voice's own last 80: indexes 1930
  // to 2009 of 2010.
  trim_speech(dir / "long.wav", dir / "out.wav", SpeechTrim{0.01, 0.01, 0.0, 0.08});
  const auto faded = read_samples(dir / "out.wav");
  ASSERT_EQ(faded.size(), 10u + 2000u);
  const std::size_t start = faded.size() - 80;
  EXPECT_EQ(std::abs(faded[start - 1]), 9000);
  // The 1 added to the limit allows for rounding to whole sample values.
  for (std::size_t i = start + 1; i < faded.size(); ++i)
    EXPECT_LE(std::abs(faded[i]), std::abs(faded[i - 1]) + 1) << "sample " << i;
  // Half way through an even fall from 9000 the level is near 4500; the two limits leave room for
  // where the fade counts its first and last step.
  EXPECT_LT(std::abs(faded[start + 40]), 4600);
  EXPECT_GT(std::abs(faded[start + 40]), 4300);
  EXPECT_EQ(faded.back(), 0);
}

TEST(SpeechTrim, ASilentWavIsKeptWholeAndAStereoOneIsRefused) {
  const fs::path dir = fresh_folder("speech-trim-odd");
  // All 500 samples are faint, so there is no voice to cut around.
  write_wav(dir / "quiet.wav", word(500, 0, 0));
  trim_speech(dir / "quiet.wav", dir / "out.wav", SpeechTrim{});
  EXPECT_EQ(read_samples(dir / "out.wav").size(), 500u);

  write_wav(dir / "stereo.wav", word(10, 10, 10), 2);
  try {
    trim_speech(dir / "stereo.wav", dir / "out.wav", SpeechTrim{});
    // Reached only if the call didn't throw; without it a stereo file that was accepted would pass
    // the test.
    ADD_FAILURE() << "no error";
  } catch (const CourseError& e) {
    EXPECT_NE(std::string(e.what()).find("stereo.wav: not a 16-bit one-channel PCM WAV"), std::string::npos) << e.what();
  }
}

}  // namespace
