#pragma once

#include <filesystem>
#include <string>

#include "tools/course-build/voice_cache.hpp"

namespace coursebuild {

struct BuildOptions {
  std::filesystem::path course_dir;    // course.json, units/, songs/, the credits
  std::filesystem::path picture_dir;   // the Twemoji SVGs, <code point>.svg
  std::filesystem::path out_dir;       // the package, e.g. build/app/content
  std::filesystem::path cache_dir;     // the voice cache, e.g. build/voice-cache
  std::string launcher_name = "main";
  unsigned jobs = 0;                   // 0: one per processor
  SoundTools tools;
};

struct BuildReport {
  int movies = 0;
  int sounds = 0;
  int sounds_made = 0;                 // not found in the cache
  int pictures = 0;
};

// Builds the whole package from the course's source. Throws CourseError; the package in
// `out_dir` is replaced only when the new one is complete.
BuildReport build_course(const BuildOptions& options);

}  // namespace coursebuild
