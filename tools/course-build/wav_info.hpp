#pragma once

#include <filesystem>
#include <optional>

namespace coursebuild {

// Length in seconds of a PCM WAV file, read from its header; nothing if it is not one.
std::optional<double> wav_seconds(const std::filesystem::path& file);

}  // namespace coursebuild
