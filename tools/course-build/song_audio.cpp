#include "tools/course-build/song_audio.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/course-build/course_error.hpp"
#include "tools/course-build/wav_info.hpp"

namespace coursebuild {

namespace fs = std::filesystem;

namespace {

std::string seconds_text(double s) {
  std::ostringstream out;
  out.precision(3);
  out << std::fixed << s;
  return out.str();
}

std::string cache_key(const CourseSong& song, const VoiceSettings& voice) {
  std::string key = "song-v1|" + voice.name + "|" + std::to_string(voice.speed) + "|" + std::to_string(voice.pitch) +
                    "|" + seconds_text(song.beat_seconds);
  for (const auto& n : song.melody) key += "|" + (n.pitch.empty() ? "-" : n.pitch) + ":" + std::to_string(n.beats);
  for (const auto& line : song.lines) key += "|" + line;
  return key;
}

// Removes the scratch files of one song, whatever happens.
struct ScratchFiles {
  std::vector<fs::path> files;
  fs::path add(fs::path p) {
    files.push_back(p);
    return p;
  }
  ~ScratchFiles() {
    std::error_code ec;
    for (const auto& f : files) fs::remove(f, ec);
  }
};

}  // namespace

SongAudio make_song_audio(const CourseSong& song, const VoiceSettings& voice, VoiceCache& cache) {
  const std::string hash = stable_hash(cache_key(song, voice));
  const fs::path mp3 = cache.folder() / ("song-" + hash + ".mp3");
  const fs::path timing = cache.folder() / ("song-" + hash + ".json");
  SongAudio audio;
  audio.mp3 = mp3;
  if (fs::is_regular_file(mp3) && fs::is_regular_file(timing)) {
    try {
      std::ifstream in(timing);
      const auto t = nlohmann::json::parse(in);
      audio.line_starts = t.at("line_starts").get<std::vector<double>>();
      audio.line_seconds = t.at("line_seconds").get<double>();
      audio.seconds = t.at("seconds").get<double>();
      if (audio.line_starts.size() == song.lines.size()) return audio;
    } catch (const nlohmann::json::exception&) {
      // A damaged timing file is made again below.
    }
  }

  const std::string where = song.file.string() + ": ";
  ScratchFiles scratch;
  const std::string rate = "22050";

  // Speak each line alone, to know how long it is.
  std::vector<fs::path> line_wavs;
  double longest = 0;
  for (const auto& line : song.lines) {
    const fs::path wav = scratch.add(cache.scratch(".wav"));
    cache.speak_to_wav(line, voice, wav);
    const auto len = wav_seconds(wav);
    if (!len) throw CourseError(where + "the voice of \"" + line + "\" came out unreadable");
    longest = std::max(longest, *len);
    line_wavs.push_back(wav);
  }

  // One phrase of the melody per line; a line takes as many whole phrases as it needs.
  int total_beats = 0;
  for (const auto& n : song.melody) total_beats += n.beats;
  const double melody_seconds = total_beats * song.beat_seconds;
  const double phrase = melody_seconds / static_cast<double>(song.lines.size());
  const double slot = std::ceil((longest + 0.3) / phrase) * phrase;
  const double lead = phrase;
  const double tail = 1.5;
  const double total = lead + slot * static_cast<double>(song.lines.size()) + tail;

  // The melody, plucked note by note and repeated under the whole song.
  const fs::path melody = scratch.add(cache.scratch(".wav"));
  std::vector<std::string> args{"-n", "-r", rate, "-c", "1", "-b", "16", melody.string()};
  bool first = true;
  for (const auto& n : song.melody) {
    if (!first) args.push_back(":");
    first = false;
    const std::string len = seconds_text(n.beats * song.beat_seconds);
    if (n.pitch.empty()) {
      args.insert(args.end(), {"synth", len, "sine", "440", "vol", "0"});
    } else {
      args.insert(args.end(), {"synth", len, "pluck", n.pitch});
    }
  }
  cache.run_sox(args);
  const int repeats = static_cast<int>(std::ceil(total / melody_seconds));
  const fs::path backing = scratch.add(cache.scratch(".wav"));
  cache.run_sox({melody.string(), backing.string(), "repeat", std::to_string(std::max(0, repeats - 1))});

  // The voice track: a phrase of melody alone, then each line at the start of its slot.
  const fs::path silence = scratch.add(cache.scratch(".wav"));
  cache.run_sox({"-n", "-r", rate, "-c", "1", "-b", "16", silence.string(), "trim", "0", seconds_text(lead)});
  std::vector<std::string> concat{silence.string()};
  for (const auto& wav : line_wavs) {
    const fs::path padded = scratch.add(cache.scratch(".wav"));
    cache.run_sox({wav.string(), "-r", rate, "-c", "1", "-b", "16", padded.string(), "pad", "0",
                   seconds_text(slot), "trim", "0", seconds_text(slot)});
    concat.push_back(padded.string());
  }
  const fs::path voice_track = scratch.add(cache.scratch(".wav"));
  concat.push_back(voice_track.string());
  cache.run_sox(concat);

  const fs::path mixed = scratch.add(cache.scratch(".wav"));
  cache.run_sox({"-m", "-v", "0.45", backing.string(), "-v", "1.0", voice_track.string(), mixed.string(), "trim",
                 "0", seconds_text(total), "fade", "t", "0.05", seconds_text(total), "1.2"});
  const fs::path encoded = scratch.add(cache.scratch(".mp3"));
  cache.encode_mp3(mixed, encoded);

  for (std::size_t i = 0; i < song.lines.size(); ++i) audio.line_starts.push_back(lead + slot * static_cast<double>(i));
  audio.line_seconds = slot;
  audio.seconds = total;
  {
    const fs::path timing_tmp = scratch.add(cache.scratch(".json"));
    std::ofstream out(timing_tmp);
    out << nlohmann::json{{"line_starts", audio.line_starts}, {"line_seconds", slot}, {"seconds", total}}.dump();
    out.close();
    fs::rename(timing_tmp, timing);
  }
  fs::rename(encoded, mp3);
  cache.count_made();
  return audio;
}

}  // namespace coursebuild
