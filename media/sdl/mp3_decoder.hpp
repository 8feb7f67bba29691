#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "media/mp3_probe.hpp"

namespace media::sdl {

// Longest sound decoded whole into memory, in seconds. Decoding happens on the main thread when
// the sound is asked for, so this bounds the stall: 12 s of the costliest MP3 (320 kbit/s,
// 48 kHz stereo) decodes and converts in about 28 ms, under one frame at 24 fps (bench/README.md), and holds
// about 2 MiB. A longer sound streams while no other stream plays; otherwise it is refused.
inline constexpr double kMaxDecodedSeconds = 12;

// The MP3 check every backend makes before a decoder sees a file (media/mp3_probe.hpp).
using media::Mp3Probe;
using media::probe_mp3;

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

// How a sound is decoded. With an output rate and channels, libmpg123 resamples and mixes
// as it decodes (cheaper than converting afterwards); 0 keeps the stream's own.
struct Mp3DecodeOptions {
  double max_seconds = kMaxDecodedSeconds;
  bool keep_samples = true;   // false: only decoded through, as a check (`frames` says how far)
  int output_rate = 0;
  int output_channels = 0;
};

// Probes, then decodes the bytes in memory with libmpg123. A sound whose frame headers
// already say it lasts longer than `max_seconds` is refused before decoding; decoding stops
// once the output passes it, so the output is bounded whatever the file claims. A stream
// that changes its rate or channels midway ends there. Nothing here throws or prints.
DecodedMp3 decode_mp3(std::string_view bytes, const Mp3DecodeOptions& options = {});
// The same, for bytes the caller has probed already: the probe is not made twice.
DecodedMp3 decode_mp3(std::string_view bytes, const Mp3Probe& probe, const Mp3DecodeOptions& options = {});

}  // namespace media::sdl
