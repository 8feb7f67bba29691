#pragma once

#include <string>

namespace media {

// What the publisher sets when building the program: the movie it starts with and where the
// screens send a parent who wants to know more. No values here: the build gives them (CMake's
// COURSE_LAUNCHER_MOVIE, COURSE_WEBSITE, COURSE_SALES_EMAIL), and tests give their own.
struct PublisherSettings {
  std::string launcher_movie;
  std::string website;
  std::string sales_email;
};

}  // namespace media
