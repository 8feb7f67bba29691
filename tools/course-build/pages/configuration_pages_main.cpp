// Writes the configuration pages into a package of their own, which no child sees: the exercise
// configurations the players meet that are too big for a child's page (a choice of 9 rows of 3,
// matches of 7, 8 and 11 pairs), built from the course's words by the code that builds its
// workbooks and reviews. Their pictures and sounds come from the built sample course package,
// which shows every picture and says every word and sentence they do.
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "media/content_package.hpp"
#include "tools/course-build/course_error.hpp"
#include "tools/course-build/course_source.hpp"
#include "tools/course-build/package_writer.hpp"
#include "tools/course-build/pages/movie_folder.hpp"
#include "tools/course-build/pages/pages.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

void usage(std::ostream& out) {
  out << "usage: configuration-pages --course DIR --pictures DIR --package DIR --out DIR\n"
         "  --course    the course's source (course.json, units/, ...)\n"
         "  --pictures  the Twemoji SVG folder the course's source is checked against\n"
         "  --package   the built sample course package, whose pictures and sounds the pages use\n"
         "  --out       the package folder to write (replaced only when the new one is complete)\n";
}

// Package paths of every sound a movie's symbols say.
std::set<std::string> sounds_of(const coursebuild::PackageMovie& movie) {
  std::set<std::string> out;
  const std::string folder = coursebuild::folder_of(movie.path);
  for (const auto& [name, symbol] : movie.document["symbols"].items()) {
    if (!symbol.contains("settings") || !symbol["settings"].contains("sound")) continue;
    const std::string sound = symbol["settings"]["sound"].get<std::string>();
    const auto resolved = media::ContentPackage::resolve(folder, sound);
    if (!resolved) throw coursebuild::CourseError(movie.path + ".movie: " + name + " says " + sound + ", outside the package");
    out.insert(*resolved);
  }
  return out;
}

// Every picture the course package shows, by its file name in a pics/ folder beside a movie.
std::map<std::string, fs::path> pictures_of(const fs::path& package) {
  std::map<std::string, fs::path> out;
  for (const auto& entry : fs::recursive_directory_iterator(package))
    if (entry.is_regular_file() && entry.path().parent_path().filename() == "pics")
      out.emplace(entry.path().filename().string(), entry.path());
  return out;
}

int write_pages(const fs::path& course_dir, const fs::path& picture_dir, const fs::path& package, const fs::path& out_dir) {
  const coursebuild::Course course = coursebuild::load_course(course_dir, picture_dir);
  const auto movies = coursebuild::build_configuration_pages(course.units);
  const auto shown = pictures_of(package);
  coursebuild::PackageWriter writer(out_dir);
  std::set<std::string> copied;
  int pictures = 0;
  for (const auto& movie : movies) {
    writer.write_movie(movie.path, movie.document);
    for (const auto& cp : movie.pictures) {
      const std::string target = coursebuild::folder_of(movie.path) + "pics/" + cp + ".svg";
      const auto source = shown.find(cp + ".svg");
      if (source == shown.end())
        throw coursebuild::CourseError(movie.path + ".movie: names the picture \"" + cp + "\", which the sample course in " +
                                       package.string() + " does not show");
      if (copied.insert(target).second) {
        writer.copy_file(source->second, target);
        ++pictures;
      }
    }
    for (const auto& sound : sounds_of(movie)) {
      const fs::path source = package / sound;
      if (!fs::is_regular_file(source))
        throw coursebuild::CourseError(movie.path + ".movie: says " + sound + ", which the sample course in " +
                                       package.string() + " does not have");
      if (copied.insert(sound).second) writer.copy_file(source, sound);
    }
  }
  writer.commit();
  std::cout << "configuration-pages: " << movies.size() << " movies, " << pictures << " pictures, "
            << copied.size() - static_cast<std::size_t>(pictures) << " sounds in " << out_dir.string() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, fs::path> options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      usage(std::cout);
      return 0;
    }
    const bool known = arg == "--course" || arg == "--pictures" || arg == "--package" || arg == "--out";
    if (!known || i + 1 >= argc) {
      std::cerr << "configuration-pages: " << (known ? arg + " needs a value" : "unknown option " + arg) << "\n";
      usage(std::cerr);
      return 2;
    }
    options[arg] = argv[++i];
  }
  if (options.size() != 4) {
    usage(std::cerr);
    return 2;
  }
  try {
    return write_pages(options["--course"], options["--pictures"], options["--package"], options["--out"]);
  } catch (const std::exception& e) {
    std::cerr << "configuration-pages: error: " << e.what() << "\n";
    return 1;
  }
}
