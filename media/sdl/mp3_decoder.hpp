#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace media::sdl {

// Longest sound decoded whole into memory, in seconds: 30 s of 44.1 kHz stereo is about 5 MiB.
// A longer timeline sound streams; a longer word is refused.
inline constexpr double kMaxDecodedSeconds = 30;

// What the start of a file says about it as MP3.
struct Mp3Probe {
  std::string error;             // empty when the bytes are MP3 audio; else why not, in words
  std::size_t first_frame = 0;   // offset of the first frame header, past any ID3v2 tag
  int sample_rate = 0;           // of the first frame
  int channels = 0;
  bool ok() const { return error.empty(); }
};

// Whether the bytes are MP3 audio, by their frame headers alone, before any decoder sees them:
// after an optional ID3v2 tag, a run of consecutive valid MPEG audio frame headers, each
// frame's length leading exactly to the next header. Three frames in a row are asked for; a
// shorter run counts only when it ends the file (a very short sound), optionally followed by
// an ID3v1 tag. Files of other kinds (MIDI, FLAC, WAV, VOC, Ogg) are named in the error.
Mp3Probe probe_mp3(std::string_view bytes);

// A sound decoded to 16-bit samples at its own rate.
struct DecodedMp3 {
  std::vector<std::int16_t> samples;   // interleaved, `channels` per frame (unless not kept)
  std::size_t frames = 0;              // sample frames decoded
  int sample_rate = 0;
  int channels = 0;
  std::string error;                   // empty when decoded
  bool too_long = false;               // it goes on past the limit (`error` says so)
  bool ok() const { return error.empty(); }
  double seconds() const;
};

// Probes, then decodes the bytes in memory with libmpg123, stopping once the sound passes
// `max_seconds`: the output is bounded whatever the file claims. A stream that changes its
// rate or channels midway ends there. Without `keep_samples` the sound is only decoded
// through (a check: `frames` and `seconds()` say how long it is). Nothing here throws or prints.
DecodedMp3 decode_mp3(std::string_view bytes, double max_seconds = kMaxDecodedSeconds, bool keep_samples = true);

}  // namespace media::sdl
