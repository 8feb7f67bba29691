#include <string>
#include <vector>

#include "app/course_app.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return course_app::run_course(args, argc > 0 ? argv[0] : "english-course");
}
