#include "tools/course-build/voice_cache.hpp"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "tools/course-build/course_error.hpp"
#include "tools/course-build/process_runner.hpp"
#include "tools/course-build/speech_level.hpp"

namespace coursebuild {

namespace fs = std::filesystem;

std::string stable_hash(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

VoiceCache::VoiceCache(fs::path folder, SoundTools tools) : folder_(std::move(folder)), tools_(std::move(tools)) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) throw CourseError(folder_.string() + ": cannot make the voice cache folder: " + ec.message());
}

fs::path VoiceCache::scratch(const std::string& suffix) {
  return folder_ / ("tmp-" + std::to_string(getpid()) + "-" + std::to_string(scratch_counter_++) + suffix);
}

void VoiceCache::speak_to_wav(const std::string& text, const VoiceSettings& voice, const fs::path& wav) {
  // The text goes through a file, so that nothing in it can be read as an option.
  const fs::path text_file = scratch(".txt");
  {
    std::ofstream out(text_file);
    out << text << '\n';
  }
  try {
    if (voice.engine == kFliteEngine) {
      // flite's pace is a stretch of its voice's durations: 200 % speed halves them.
      char stretch[16];
      std::snprintf(stretch, sizeof stretch, "%.3f", 100.0 / voice.speed);
      run_or_throw({tools_.flite, "-voice", voice.name, "--setf", std::string("duration_stretch=") + stretch, "-f",
           text_file.string(), "-o", wav.string()});
    } else {
      run_or_throw({tools_.espeak, "-v", voice.name, "-s", std::to_string(voice.speed), "-p", std::to_string(voice.pitch),
           "-w", wav.string(), "-f", text_file.string()});
    }
  } catch (...) {
    fs::remove(text_file);
    throw;
  }
  fs::remove(text_file);
}

void VoiceCache::encode_mp3(const fs::path& wav, const fs::path& mp3) {
  run_or_throw({tools_.lame, "--quiet", "-m", "m", "-b", "64", wav.string(), mp3.string()});
}

void VoiceCache::run_sox(const std::vector<std::string>& args) {
  // -R seeds sox's dither with a fixed number: the same input gives the same bytes on every build.
  std::vector<std::string> argv{tools_.sox, "-R"};
  argv.insert(argv.end(), args.begin(), args.end());
  run_or_throw(argv);
}

namespace {

// How a spoken word is finished after the engine: one rate, one peak level for the cut to
// measure against, one cut and fade, then one loudness.
constexpr const char* kSpeechRate = "22050";
constexpr const char* kSpeechPeakDb = "-3";

// Everything about the finishing that changes the bytes; part of every key, so that a change
// here makes every word again instead of reusing entries made the old way.
std::string speech_recipe() {
  const SpeechTrim trim;
  const SpeechLevel level;
  char cut[96];
  std::snprintf(cut, sizeof cut, "%.4f/%.4f/%.4f/%.4f|%.2f/%.2f", trim.audible, trim.lead_seconds, trim.tail_seconds,
                trim.fade_seconds, level.target_lufs, level.peak_ceiling_db);
  return std::string("speech-v4|") + kSpeechRate + "|" + kSpeechPeakDb + "|" + cut;
}

}  // namespace

std::string VoiceCache::speech_key(const std::string& text, const VoiceSettings& voice) {
  std::string key = speech_recipe() + "|" + voice.engine + "|" + voice.name + "|" + std::to_string(voice.speed) + "|";
  // A flite voice has no pitch setting, so none is part of its key.
  if (voice.engine != kFliteEngine) key += std::to_string(voice.pitch) + "|";
  return key + text;
}

fs::path VoiceCache::speech(const std::string& text, const VoiceSettings& voice) {
  const fs::path entry = folder_ / (stable_hash(speech_key(text, voice)) + ".mp3");
  if (fs::is_regular_file(entry) && fs::file_size(entry) > 0) return entry;
  const fs::path raw = scratch(".wav");
  const fs::path levelled = scratch(".wav");
  const fs::path trimmed = scratch(".wav");
  const fs::path loud = scratch(".wav");
  const fs::path mp3 = scratch(".mp3");
  auto remove_scratch = [&] {
    std::error_code ec;
    for (const auto& f : {raw, levelled, trimmed, loud, mp3}) fs::remove(f, ec);
  };
  try {
    speak_to_wav(text, voice, raw);
    // One rate for every engine (22.05 kHz: the decoder honours lame's gapless header there, so
    // the encoder's delay is not heard), peaks at -3 dBFS so that the cut's threshold means the
    // same for every word; then the cut and fade, and last one loudness for every word, with
    // peaks under the ceiling so that the MP3 does not clip when decoded.
    run_sox({raw.string(), "-c", "1", "-b", "16", levelled.string(), "rate", kSpeechRate, "norm", kSpeechPeakDb});
    trim_speech(levelled, trimmed, SpeechTrim{});  // the cut speech_recipe names
    level_speech_file(trimmed, loud, SpeechLevel{});
    encode_mp3(loud, mp3);
  } catch (...) {
    remove_scratch();
    throw;
  }
  fs::rename(mp3, entry);
  remove_scratch();
  ++made_;
  return entry;
}

}  // namespace coursebuild
