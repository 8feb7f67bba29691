#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/course-build/course_source.hpp"
#include "tools/course-build/speech_trim.hpp"

namespace coursebuild {

// The programs that make the course's sounds; tests may point them elsewhere.
struct SoundTools {
  std::string espeak = "espeak-ng";
  std::string flite = "flite";
  std::string lame = "lame";
  std::string sox = "sox";
};

// Stable 64-bit FNV-1a hash in hex: names cache entries, so it must not change between runs.
std::string stable_hash(const std::string& text);

// Spoken MP3s, made by the voice's speech engine (espeak-ng or flite), levelled and cut to the
// voice with sox, encoded by lame, and kept in a cache folder under a hash of the engine, the
// voice settings and the text, so that a rebuild makes only what changed. Safe to use from
// several threads: each entry is written under a temporary name and renamed into place.
class VoiceCache {
 public:
  VoiceCache(std::filesystem::path folder, SoundTools tools);

  // The cached MP3 of `text` said with `voice`, made first if needed: 22.05 kHz mono, at one
  // loudness (SpeechLevel), the engine's leading silence cut so that a press is heard at once
  // and its end faded out (SpeechTrim). Throws CourseError.
  std::filesystem::path speech(const std::string& text, const VoiceSettings& voice);
  // The name `speech` keeps the MP3 under; it changes whenever what would be made changes.
  static std::string speech_key(const std::string& text, const VoiceSettings& voice);

  // A WAV of `text` as the engine writes it (mono; espeak-ng 22.05 kHz, flite 16 kHz), silence
  // and all, written to `wav`; used for songs.
  void speak_to_wav(const std::string& text, const VoiceSettings& voice, const std::filesystem::path& wav);
  // Encodes a WAV as a mono MP3 at 64 kbit/s.
  void encode_mp3(const std::filesystem::path& wav, const std::filesystem::path& mp3);
  // Runs sox with these arguments (after the program name), in its repeatable mode.
  void run_sox(const std::vector<std::string>& args);

  const std::filesystem::path& folder() const { return folder_; }
  const SoundTools& tools() const { return tools_; }
  // A fresh temporary path inside the cache folder, unique across threads.
  std::filesystem::path scratch(const std::string& suffix);
  // How many entries had to be made (not found in the cache) since construction.
  int made() const { return made_; }
  void count_made() { ++made_; }

 private:
  std::filesystem::path folder_;
  SoundTools tools_;
  std::atomic<int> made_{0};
  std::atomic<unsigned> scratch_counter_{0};
};

}  // namespace coursebuild
