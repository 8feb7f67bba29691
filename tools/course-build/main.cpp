// Builds the sample course's content package from its source in course/.
#include <cstring>
#include <iostream>
#include <string>

#include "tools/course-build/course_builder.hpp"
#include "tools/course-build/course_error.hpp"

namespace {

// The stream is a parameter because the same text goes to standard output for --help and to
// standard error after a faulty command line.
void usage(std::ostream& out) {
  out << "usage: course-build --course DIR --pictures DIR --out DIR --cache DIR [--launcher NAME] [--jobs N]\n"
         "  --course    the course's source (course.json, units/, songs/, CREDITS.txt, LICENSE-GRAPHICS.txt)\n"
         "  --pictures  the Twemoji SVG folder (<code point>.svg)\n"
         "  --out       the package folder to write (replaced only when the new one is complete)\n"
         "  --cache     the voice cache folder (spoken words and songs, by a hash of text and voice)\n"
         "  --launcher  name of the launcher movie (default main)\n"
         "  --jobs      parallel voice jobs (default: one per processor)\n";
}

}  // namespace

// Exit status 0 means the package was built or help was shown, 2 that the command line was refused
// before building began, and 1 that the build itself failed.
int main(int argc, char** argv) {
  coursebuild::BuildOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      usage(std::cout);
      return 0;
    }
    // Only the help options stand alone, so a missing value is reported before the name is looked
    // at: an unknown option in last place gets this message too.
    if (i + 1 >= argc) {
      std::cerr << "course-build: " << arg << " needs a value\n";
      usage(std::cerr);
      return 2;
    }
    // Stepping i here makes the loop pass over the value. The next argument is taken whatever it
    // looks like, and an option given twice keeps its last value.
    const std::string value = argv[++i];
    if (arg == "--course") options.course_dir = value;
    else if (arg == "--pictures") options.picture_dir = value;
    else if (arg == "--out") options.out_dir = value;
    else if (arg == "--cache") options.cache_dir = value;
    else if (arg == "--launcher") options.launcher_name = value;
    else if (arg == "--jobs") {
      // std::stoul throws when the text does not start with a number or the number is out of
      // range; both exceptions derive from std::exception.
      try {
        options.jobs = static_cast<unsigned>(std::stoul(value));
      } catch (const std::exception&) {
        std::cerr << "course-build: --jobs needs a number, not \"" << value << "\"\n";
        return 2;
      }
    } else {
      std::cerr << "course-build: unknown option " << arg << "\n";
      usage(std::cerr);
      return 2;
    }
  }
  // The four folders have to be given; --launcher and --jobs may be left out.
  if (options.course_dir.empty() || options.picture_dir.empty() || options.out_dir.empty() || options.cache_dir.empty()) {
    usage(std::cerr);
    return 2;
  }
  if (options.launcher_name.empty() || options.launcher_name.find('/') != std::string::npos) {
    std::cerr << "course-build: the launcher name must be a plain file name, not \"" << options.launcher_name << "\"\n";
    return 2;
  }
  try {
    // sounds counts the made ones too, so the rest came from the cache.
    const auto report = coursebuild::build_course(options);
    std::cout << "course-build: " << report.movies << " movies, " << report.sounds << " sounds (" << report.sounds_made
              << " made, the rest from the cache), " << report.pictures << " pictures in " << options.out_dir.string()
              << "\n";
    return 0;
  } catch (const coursebuild::CourseError& e) {
    std::cerr << "course-build: error: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "course-build: error: " << e.what() << "\n";
    return 1;
  }
}
