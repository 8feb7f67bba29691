/*
 * Checks how MP3 data is judged, first as bytes in memory and then as files on disk. The small
 * helpers build streams out of frames, tags and noise, and cat() joins them into the cases, so
 * that most need no fixture. The last test writes a long file to the temporary folder to compare a
 * sound played whole with one that streams.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/content-check/mp3_check.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz, no padding: frames of 417 bytes.
const Bytes kHeader{0xFF, 0xFB, 0x90, 0x64};
// From the usual layer III formula: 144 x 128000 / 44100 = 417.9, cut down to 417 when there is no
// padding.
constexpr std::size_t kFrameBytes = 417;

// Repeats the header with zeros behind it up to the frame's length. The header may not be longer
// than a frame, or the unsigned subtraction would wrap round.
Bytes frames(int n, const Bytes& head = kHeader) {
  Bytes out;
  for (int i = 0; i < n; ++i) {
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), kFrameBytes - head.size(), 0x00);
  }
  return out;
}

Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The tag's size is written as four bytes of 7 bits with the top bit clear, and leaves out the 10
// bytes of the tag's header. A body of 300 gives 0, 0, 2, 44, as 2 x 128 + 44 = 300.
Bytes id3v2(std::size_t body) {
  Bytes tag{'I', 'D', '3', 4, 0, 0};
  tag.push_back(static_cast<std::uint8_t>((body >> 21) & 0x7F));
  tag.push_back(static_cast<std::uint8_t>((body >> 14) & 0x7F));
  tag.push_back(static_cast<std::uint8_t>((body >> 7) & 0x7F));
  tag.push_back(static_cast<std::uint8_t>(body & 0x7F));
  tag.insert(tag.end(), body, 0x00);
  return tag;
}

// A fixed seed gives the same bytes in each run, so the verdict can't change by chance. The top
// byte is used because the low bits of such a generator repeat quickly.
Bytes noise(std::size_t n) {
  Bytes out(n);
  std::uint32_t state = 12345;
  for (auto& b : out) {
    state = state * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(state >> 24);
  }
  return out;
}

Bytes file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Case {
  const char* what;
  Bytes bytes;
  bool playable;
};

TEST(Mp3Check, TellsPlayableAudioFromEverythingElse) {
  Bytes truncated = frames(6);
  // 6 x 417 - 200 = 2302 bytes: five whole frames and 217 bytes of the sixth.
  truncated.resize(truncated.size() - 200);
  Bytes broken_second = cat(frames(1), frames(2, {0xFF, 0xFB, 0xF0, 0x64}));  // bitrate index 15
  Bytes tagged_noise = cat(id3v2(64), noise(4000));
  const std::vector<Case> cases{
      {"nothing", {}, false},
      {"noise", noise(20000), false},
      {"a single header without its frame", kHeader, false},
      {"an ID3 tag and nothing after it", id3v2(100), false},
      {"an ID3 tag before noise", tagged_noise, false},
      {"a second header with a bad bitrate", broken_second, false},
      {"six frames", frames(6), true},
      {"six frames cut short inside the last", truncated, true},
      // The decoder takes its first frame only once the header of a second confirms it.
      {"one frame that is the whole file", frames(1), false},
      {"two frames that are the whole file", frames(2), true},
      {"frames after an ID3 tag", cat(id3v2(300), frames(4)), true},
      {"frames after a tag and some padding", cat(cat(id3v2(20), Bytes(50, 0)), frames(3)), true},
      {"two frames and an ID3v1 trailer", cat(frames(2), cat(Bytes{'T', 'A', 'G'}, Bytes(125, ' '))), true},
      {"a short word as the encoder writes it",
       file_bytes(COURSE_FIXTURES "/checker/clean/contents/mainScenes/units/unit1/sounds/poster/word0.mp3"), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(content_check::looks_like_mpeg_audio(c.bytes), c.playable) << c.what;
}

TEST(Mp3Check, FilesAreMissingEmptyOrChecked) {
  const std::string dir = COURSE_FIXTURES "/checker/broken/contents/mainScenes/units/unit3/sounds/";
  EXPECT_EQ(content_check::check_mp3_file(dir + "poster/word0.mp3"), content_check::Mp3Verdict::Ok);
  EXPECT_EQ(content_check::check_mp3_file(dir + "poster/word1.mp3"), content_check::Mp3Verdict::Empty);
  EXPECT_EQ(content_check::check_mp3_file(dir + "poster/word2.mp3"), content_check::Mp3Verdict::Missing);
  EXPECT_EQ(content_check::check_mp3_file(dir + "add-U.mp3"), content_check::Mp3Verdict::NotMpegAudio);
  EXPECT_EQ(content_check::check_mp3_file(dir + "poster"), content_check::Mp3Verdict::Missing) << "a folder";
}

TEST(Mp3Check, AWordOverThePlayersLimitIsTooLongUnlessItStreams) {
  // 31 s of silent frames (1152 samples each at 44.1 kHz).
  const auto file = std::filesystem::temp_directory_path() / ("long-word-" + std::to_string(::getpid()) + ".mp3");
  // The division rounds down to 1186, so one more frame is added: 1187 x 1152 / 44100 is just over
  // 31 s.
  const Bytes bytes = frames(31 * 44100 / 1152 + 1);
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before it
  // is checked.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // EXPECT rather than ASSERT, so that a failure still reaches the removal of the file below.
  EXPECT_EQ(content_check::check_mp3_file(file), content_check::Mp3Verdict::TooLong);
  EXPECT_EQ(content_check::check_mp3_file(file, content_check::SoundUse::Streamed), content_check::Mp3Verdict::Ok);
  std::filesystem::remove(file);
}

}  // namespace
