#pragma once

#include <stdexcept>
#include <string>

namespace coursebuild {

// A fault in the course's source or in building it. The message names the file and the entry
// ("course/units/unit7.json: words[2].picture: ...") so that a teacher can find and fix it.
class CourseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace coursebuild
