#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/course-build/course_source.hpp"
#include "tools/course-build/package_movie.hpp"
#include "tools/course-build/song_audio.hpp"

namespace coursebuild {

using nlohmann::json;

// The movies of the shell, each named and laid out so that its screen's behaviour finds the
// children it addresses.
PackageMovie build_launcher(const Course& course, const std::string& launcher_name);
PackageMovie build_intro(const Course& course);
PackageMovie build_menu(const Course& course);
// page 1..5: "unitTab", "unitTab1" .. "unitTab4".
PackageMovie build_unit_tab(const Course& course, int page);
PackageMovie build_review_screen(const Course& course);
PackageMovie build_song_screen(const Course& course);

// The poster of one unit, "contents/mainScenes/units/unitN/poster".
PackageMovie build_poster(const CourseUnit& unit);
// Song n's movie, "song/songN", animated over the length of its music "music/songN.mp3".
PackageMovie build_song(const CourseSong& song, const SongAudio& audio);

}  // namespace coursebuild
