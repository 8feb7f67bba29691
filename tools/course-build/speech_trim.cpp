/*
 * Reads and writes 16-bit mono PCM WAV files and cuts a recording down to its audible part. The
 * reader loads the whole file, walks its RIFF chunks and returns the rate with the decoded
 * samples; the writer builds a complete file in memory and writes it in one go. Trimming joins the
 * two: read, find the first and last audible samples, keep a margin around them, fade the end and
 * write. Failures in format or writing leave as CourseError with the file's path.
 */
#include "tools/course-build/speech_trim.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "tools/course-build/course_error.hpp"

namespace coursebuild {
namespace {

namespace fs = std::filesystem;

// Assembles the value byte by byte, so the result does not depend on the host's byte order or on
// the pointer's alignment.
std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

[[noreturn]] void not_wav(const fs::path& file, const std::string& why) {
  throw CourseError(file.string() + ": not a 16-bit one-channel PCM WAV: " + why);
}

}  // namespace

MonoWav read_mono_wav(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened yields no bytes and ends here too; the size test comes first so
  // that the comparisons stay inside the buffer.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    not_wav(file, "no RIFF WAVE header");
  MonoWav wav;
  bool have_format = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const unsigned char* head = bytes.data() + at;
    const std::size_t size = le32(head + 4);
    const std::size_t body = at + 8;
    // A chunk may claim more bytes than the file holds, so reads are bounded by what is really
    // there.
    const std::size_t available = std::min(size, bytes.size() - body);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (available < 16) not_wav(file, "short format chunk");
      const unsigned char* f = bytes.data() + body;
      const std::uint16_t format = le16(f), channels = le16(f + 2), bits = le16(f + 14);
      // 0xfffe (extensible) carries the same PCM samples; its sub-format is not looked at.
      if ((format != 1 && format != 0xfffe) || channels != 1 || bits != 16)
        not_wav(file, "format " + std::to_string(format) + ", " + std::to_string(channels) + " channels, " +
                          std::to_string(bits) + " bits");
      wav.rate = le32(f + 4);
      have_format = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!have_format) not_wav(file, "data before the format");
      // A streaming writer may leave the size open; the data then runs to the end of the file.
      const std::size_t length = (size == 0 || size == 0xffffffffu) ? bytes.size() - body : available;
      // Halving drops an odd last byte: 7 bytes give 3 samples.
      wav.samples.resize(length / 2);
      for (std::size_t i = 0; i < wav.samples.size(); ++i)
        wav.samples[i] = static_cast<std::int16_t>(le16(bytes.data() + body + 2 * i));
      return wav;
    }
    // RIFF chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte chunk
    // at 12 puts the next at 26.
    at = body + size + (size & 1);
  }
  not_wav(file, "no data chunk");
}

void write_mono_wav(const fs::path& file, const MonoWav& wav) {
  const std::uint32_t rate = wav.rate;
  const std::vector<std::int16_t>& samples = wav.samples;
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data header make 36.
  put32(out, 36 + data_bytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // one channel
  put32(out, rate);
  put32(out, rate * 2);
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, data_bytes);
  for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f.write(out.data(), static_cast<std::streamsize>(out.size())))
    throw CourseError(file.string() + ": cannot be written");
}

void trim_speech(const fs::path& in, const fs::path& out, const SpeechTrim& trim) {
  const MonoWav wav = read_mono_wav(in);
  const auto loud = static_cast<int>(std::lround(trim.audible * 32768.0));
  // Widened to int before abs, since -32768 has no positive counterpart in 16 bits.
  auto audible = [loud](std::int16_t s) { return std::abs(static_cast<int>(s)) >= loud; };
  const auto first = std::find_if(wav.samples.begin(), wav.samples.end(), audible);
  // With nothing audible there are no ends to trim to, so the samples are written unchanged,
  // without margin or fade.
  if (first == wav.samples.end()) {
    write_mono_wav(out, wav);
    return;
  }
  const auto last = std::find_if(wav.samples.rbegin(), wav.samples.rend(), audible).base();  // one past it
  const auto lead = static_cast<std::ptrdiff_t>(std::lround(trim.lead_seconds * wav.rate));
  const auto tail = static_cast<std::size_t>(std::lround(trim.tail_seconds * wav.rate));
  // The lead is limited to the samples that exist before the first audible one; unlike the tail,
  // it is never padded.
  const auto begin = first - std::min(lead, first - wav.samples.begin());
  std::vector<std::int16_t> kept(begin, last);
  const auto after = static_cast<std::size_t>(wav.samples.end() - last);
  kept.insert(kept.end(), last, last + static_cast<std::ptrdiff_t>(std::min(tail, after)));
  // Silence makes up a short tail: if 2205 samples are wanted and 1000 remain, 1205 zeros follow.
  kept.resize(kept.size() + (tail > after ? tail - after : 0), 0);
  // A linear fade over the last of the tail, ending on silence.
  const auto fade = std::min(kept.size(), static_cast<std::size_t>(std::lround(trim.fade_seconds * wav.rate)));
  const std::size_t fade_start = kept.size() - fade;
  for (std::size_t i = 0; i < fade; ++i) {
    // Four fade samples get gains 0.75, 0.5, 0.25 and 0.
    const double gain = static_cast<double>(fade - 1 - i) / static_cast<double>(fade);
    kept[fade_start + i] = static_cast<std::int16_t>(std::lround(kept[fade_start + i] * gain));
  }
  write_mono_wav(out, {wav.rate, std::move(kept)});
}

}  // namespace coursebuild
