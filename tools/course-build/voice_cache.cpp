#include "tools/course-build/voice_cache.hpp"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "tools/course-build/course_error.hpp"
#include "tools/course-build/process_runner.hpp"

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

void VoiceCache::run(const std::vector<std::string>& argv) {
  const ProcessResult r = run_program(argv);
  if (!r.started)
    throw CourseError(argv[0] + " cannot be started (is it installed? scripts/setup installs it): " +
                      describe_command(argv));
  if (!r.ok())
    throw CourseError(argv[0] + " failed with status " + std::to_string(r.exit_status) + ": " +
                      describe_command(argv) + (r.errors.empty() ? "" : "\n" + r.errors));
}

void VoiceCache::speak_to_wav(const std::string& text, const VoiceSettings& voice, const fs::path& wav) {
  // The text goes through a file, so that nothing in it can be read as an option.
  const fs::path text_file = scratch(".txt");
  {
    std::ofstream out(text_file);
    out << text << '\n';
  }
  try {
    run({tools_.espeak, "-v", voice.name, "-s", std::to_string(voice.speed), "-p", std::to_string(voice.pitch),
         "-w", wav.string(), "-f", text_file.string()});
  } catch (...) {
    fs::remove(text_file);
    throw;
  }
  fs::remove(text_file);
}

void VoiceCache::encode_mp3(const fs::path& wav, const fs::path& mp3) {
  run({tools_.lame, "--quiet", "-m", "m", "-b", "64", wav.string(), mp3.string()});
}

void VoiceCache::run_sox(const std::vector<std::string>& args) {
  std::vector<std::string> argv{tools_.sox};
  argv.insert(argv.end(), args.begin(), args.end());
  run(argv);
}

fs::path VoiceCache::speech(const std::string& text, const VoiceSettings& voice) {
  const std::string key = "speech-v1|" + voice.name + "|" + std::to_string(voice.speed) + "|" +
                          std::to_string(voice.pitch) + "|" + text;
  const fs::path entry = folder_ / (stable_hash(key) + ".mp3");
  if (fs::is_regular_file(entry) && fs::file_size(entry) > 0) return entry;
  const fs::path wav = scratch(".wav");
  const fs::path mp3 = scratch(".mp3");
  try {
    speak_to_wav(text, voice, wav);
    encode_mp3(wav, mp3);
  } catch (...) {
    std::error_code ec;
    fs::remove(wav, ec);
    fs::remove(mp3, ec);
    throw;
  }
  fs::remove(wav);
  fs::rename(mp3, entry);
  ++made_;
  return entry;
}

}  // namespace coursebuild
