#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace coursebuild {

// How loud a spoken word is made. Words are levelled by how loud they sound, not by their
// peaks: one peak level leaves a sharp "cookie" 9 dB quieter than a broad "family". Loudness is
// the integrated loudness of EBU R128 (ITU-R BS.1770: K-weighted, 400 ms blocks, gated), in LUFS.
struct SpeechLevel {
  double target_lufs = -20;       // every word's integrated loudness
  double peak_ceiling_db = -1.5;  // no sample above this (dBFS); MP3 encoding adds a few tenths
};

// The integrated loudness of `samples` (full scale 32768) at `rate`, in LUFS; -70 (the absolute
// gate) for silence. A sound shorter than one 400 ms block is measured as one block.
double integrated_loudness(const std::vector<std::int16_t>& samples, std::uint32_t rate);

// The largest sample in dBFS; -inf for silence.
double sample_peak_db(const std::vector<std::int16_t>& samples);

// `samples` brought to `level.target_lufs`, with a limiter (a 5 ms look-ahead gain that rides
// only the peaks) holding every sample under the ceiling. A silent sound stays silent.
std::vector<std::int16_t> level_speech(const std::vector<std::int16_t>& samples, std::uint32_t rate,
                                       const SpeechLevel& level);

// Reads the WAV `in` (16-bit, one channel), levels it and writes `out`. Throws CourseError.
void level_speech_file(const std::filesystem::path& in, const std::filesystem::path& out, const SpeechLevel& level);

}  // namespace coursebuild
