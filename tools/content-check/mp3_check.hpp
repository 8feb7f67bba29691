#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace content_check {

enum class Mp3Verdict { Ok, Missing, Empty, NotMpegAudio, TooLong, TooLarge };

// Whether the player can play the bytes: the player's own MP3 check (frame headers after an
// optional ID3v2 tag) and its own decoder, which must find at least one frame of audio.
bool looks_like_mpeg_audio(std::span<const std::uint8_t> bytes);

// How a sound is played: a word is decoded whole, so it is held to the player's duration
// limit; a timeline sound may stream, so it may be as long as it likes.
enum class SoundUse { PlayedWhole, Streamed };

// The verdict the player would reach on the file: missing, over the size limit for a sound,
// empty, not MP3 (or not decodable), too long to be played whole, or playable.
Mp3Verdict check_mp3_file(const std::filesystem::path& file, SoundUse use = SoundUse::PlayedWhole);

// "missing", "empty", "not MPEG audio" for the log line.
std::string_view describe(Mp3Verdict verdict);

}  // namespace content_check
