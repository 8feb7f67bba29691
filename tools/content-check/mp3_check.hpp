#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace content_check {

enum class Mp3Verdict { Ok, Missing, Empty, NotMpegAudio };

// Whether the bytes hold MPEG audio a decoder can play: after an optional ID3v2 tag, a run of
// consecutive valid frame headers, each frame's length leading exactly to the next header.
// Three frames in a row are asked for; a shorter run counts only when it ends the file (a
// very short sound), optionally followed by an ID3v1 tag.
bool looks_like_mpeg_audio(std::span<const std::uint8_t> bytes);

Mp3Verdict check_mp3_file(const std::filesystem::path& file);

// "missing", "empty", "not MPEG audio" for the log line.
std::string_view describe(Mp3Verdict verdict);

}  // namespace content_check
