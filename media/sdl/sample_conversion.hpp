#pragma once

#include <cstdint>
#include <vector>

namespace media::sdl {

// Interleaved 16-bit samples at `in_rate` with `in_channels` turned into `out_channels` at
// `out_rate`, for the pairings the course's sounds need: the same rate, or twice it (22.05 kHz
// words for a mixer at 44.1 kHz), mono or stereo either side. Doubling keeps every sample and
// puts between two the value of a windowed sinc over their 16 neighbours, so nothing audible
// is lost or added below the old Nyquist frequency; it costs a fraction of a millisecond a
// second of sound, where SDL's general converter costs several. False, `out` untouched, for
// any other pairing (SDL converts those).
bool convert_samples(const std::vector<std::int16_t>& in, int in_rate, int in_channels, int out_rate,
                     int out_channels, std::vector<std::int16_t>& out);

}  // namespace media::sdl
