#include "tools/course-build/course_builder.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <mutex>

#include "poster/talking_poster.hpp"
#include "shell/content_paths.hpp"
#include "tools/course-build/course_error.hpp"
#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/double_click_check.hpp"
#include "tools/course-build/job_pool.hpp"
#include "tools/course-build/package_writer.hpp"
#include "tools/course-build/pages/movie_folder.hpp"
#include "tools/course-build/pages/pages.hpp"
#include "tools/course-build/pronunciation_check.hpp"
#include "tools/course-build/song_audio.hpp"


namespace coursebuild {

namespace fs = std::filesystem;

namespace {

std::vector<PackageMovie> build_exercise_movies(const Course& course) {
  std::vector<PackageMovie> movies;
  for (const auto& unit : course.units) {
    if (unit.number == course::paths::kUnitWithoutWorkbook) continue;  // its tab screen hides the tab
    try {
      movies.push_back(build_workbook(unit, course.units));
    } catch (const std::exception& e) {
      throw CourseError(unit.file.string() + ": words: the workbook of unit " + std::to_string(unit.number) +
                        " cannot be built: " + e.what());
    }
  }
  for (int r = 1; r <= 8; ++r) {
    try {
      movies.push_back(build_review(r, course.units));
    } catch (const std::exception& e) {
      throw CourseError("review " + std::to_string(r) + " cannot be built from the units' words: " + e.what());
    }
  }
  return movies;
}

// The package path of each sentence the exercise movies say, to its text. Two movies may share a
// file only when they say the same text with it.
std::map<std::string, std::string> exercise_sentences(const std::vector<PackageMovie>& exercise_movies) {
  std::map<std::string, std::string> sentences;
  for (const auto& movie : exercise_movies)
    for (const auto& [file, text] : movie.speech) {
      auto [it, added] = sentences.emplace(file, text);
      if (!added && it->second != text)
        throw CourseError(movie.path + ".movie: says \"" + text + "\" with " + file + ", which another movie says \"" +
                          it->second + "\" with");
    }
  return sentences;
}

// What is said and at what pace (per cent of the course voice's speed).
using Utterance = std::pair<std::string, int>;

struct CourseSounds {
  std::map<Utterance, fs::path> speech;  // each utterance to its cached MP3
  std::vector<SongAudio> songs;          // in the course's order of songs
};

// Every utterance of the course once: the units' sentences and words and the exercises' sentences.
std::vector<Utterance> course_utterances(const Course& course, const std::map<std::string, std::string>& sentences) {
  std::vector<Utterance> utterances;
  for (const auto& unit : course.units) {
    utterances.emplace_back(unit.sentence, 100);
    for (const auto& w : unit.words) utterances.emplace_back(w.spoken, w.pace);
  }
  for (const auto& entry : sentences) utterances.emplace_back(entry.second, 100);
  std::sort(utterances.begin(), utterances.end());
  utterances.erase(std::unique(utterances.begin(), utterances.end()), utterances.end());
  return utterances;
}

// Every sound at once, in parallel: they are the slow part, and the cache makes a rebuild free.
CourseSounds make_sounds(const Course& course, const std::vector<Utterance>& utterances, VoiceCache& cache,
                         unsigned job_count) {
  CourseSounds sounds;
  sounds.songs.resize(course.songs.size());
  std::mutex speech_mutex;
  std::vector<std::function<void()>> jobs;
  for (const auto& utterance : utterances)
    jobs.push_back([&, utterance] {
      VoiceSettings voice = course.voice;
      voice.speed = voice.speed * utterance.second / 100;
      fs::path mp3 = cache.speech(utterance.first, voice);
      std::lock_guard lock(speech_mutex);
      sounds.speech[utterance] = std::move(mp3);
    });
  for (std::size_t i = 0; i < course.songs.size(); ++i)
    jobs.push_back([&, i] { sounds.songs[i] = make_song_audio(course.songs[i], course.song_voice, cache); });
  run_jobs(jobs, job_count ? job_count : default_job_count());
  return sounds;
}

// The shell's screens, the posters and the songs, in the package's order.
std::vector<PackageMovie> build_screen_movies(const Course& course, const std::string& launcher_name,
                                              const std::vector<SongAudio>& songs) {
  std::vector<PackageMovie> movies;
  movies.push_back(build_launcher(course, launcher_name));
  movies.push_back(build_intro(course));
  movies.push_back(build_menu(course));
  for (int page = 1; page <= 5; ++page) movies.push_back(build_unit_tab(course, page));
  movies.push_back(build_review_screen(course));
  movies.push_back(build_song_screen(course));
  for (const auto& unit : course.units) movies.push_back(build_poster(unit));
  for (std::size_t i = 0; i < course.songs.size(); ++i) movies.push_back(build_song(course.songs[i], songs[i]));
  return movies;
}

// Each movie, with the pictures it names copied once into a pics/ folder beside it.
void write_movies(PackageWriter& writer, const std::vector<PackageMovie>& movies, const PictureSources& pictures,
                  BuildReport& report) {
  std::set<std::string> copied;  // package paths of pictures already copied
  for (const auto& movie : movies) {
    writer.write_movie(movie.path, movie.document);
    ++report.movies;
    for (const auto& cp : movie.pictures) {
      const fs::path source = pictures.file(cp);
      if (!fs::is_regular_file(source))
        throw CourseError(movie.path + ".movie: names the unknown picture \"" + cp + "\"");
      const std::string target = folder_of(movie.path) + "pics/" + cp + ".svg";
      if (copied.insert(target).second) {
        writer.copy_file(source, target);
        ++report.pictures;
      }
    }
  }
}

// The units' sentences and words under their own folders, the exercises' sentences once each in
// the shared speech folder, and the songs.
void write_sounds(PackageWriter& writer, const Course& course, const std::map<std::string, std::string>& sentences,
                  const CourseSounds& sounds, BuildReport& report) {
  for (const auto& unit : course.units) {
    const std::string folder = unit_folder(unit.number) + "/";
    writer.copy_file(sounds.speech.at({unit.sentence, 100}), folder + course::TalkingPoster::opening_sound());
    for (std::size_t k = 0; k < unit.words.size(); ++k)
      writer.copy_file(sounds.speech.at({unit.words[k].spoken, unit.words[k].pace}),
                       folder + course::TalkingPoster::word_sound(static_cast<int>(k)));
    report.sounds += 1 + static_cast<int>(unit.words.size());
  }
  for (const auto& [file, text] : sentences) {
    writer.copy_file(sounds.speech.at({text, 100}), file);
    ++report.sounds;
  }
  for (std::size_t i = 0; i < course.songs.size(); ++i) {
    writer.copy_file(sounds.songs[i].mp3, "song/music/song" + std::to_string(course.songs[i].number) + ".mp3");
    ++report.sounds;
  }
}

// The course's credits and the pictures' licences, which the package must carry.
void write_credits(PackageWriter& writer, const BuildOptions& options) {
  for (const char* name : {"CREDITS.txt", "LICENSE-GRAPHICS.txt"}) {
    const fs::path source = options.course_dir / name;
    if (!fs::is_regular_file(source)) throw CourseError(source.string() + ": is missing; the package must carry it");
    writer.copy_file(source, name);
  }
  // The picture package's own licence, for its packaging of the pictures.
  const fs::path package_licence = options.picture_dir / "license";
  if (fs::is_regular_file(package_licence)) writer.copy_file(package_licence, "LICENSE-twemoji-svg-package.txt");
}

}  // namespace

BuildReport build_course(const BuildOptions& options) {
  const Course course = load_course(options.course_dir, options.picture_dir);
  BuildReport report;
  VoiceCache cache(options.cache_dir, options.tools);
  // The exercise movies first: they name the sentences they say, made with the words below.
  std::vector<PackageMovie> exercise_movies = build_exercise_movies(course);
  const std::map<std::string, std::string> sentences = exercise_sentences(exercise_movies);
  // A word the voice would spell out ("Shh" as "ess aitch aitch") or say against the dictionary
  // stops the build before any sound is made.
  if (course.voice.engine == kFliteEngine)
    check_pronunciations(course_spoken_texts(course, exercise_movies), options.tools.flite, course.voice.name,
                         CmuDictionary::load(kCmuDictionary), options.cache_dir);

  const CourseSounds sounds = make_sounds(course, course_utterances(course, sentences), cache, options.jobs);
  report.sounds_made = cache.made();

  std::vector<PackageMovie> movies = build_screen_movies(course, options.launcher_name, sounds.songs);
  // A double click on a button that opens a screen must not end the course on that screen.
  check_double_clicks(movies, sample_double_click_rules());
  for (auto& m : exercise_movies) movies.push_back(std::move(m));

  PackageWriter writer(options.out_dir);
  write_movies(writer, movies, PictureSources::of_course(options.course_dir, options.picture_dir), report);
  write_sounds(writer, course, sentences, sounds, report);
  write_credits(writer, options);
  writer.commit();
  return report;
}

}  // namespace coursebuild
