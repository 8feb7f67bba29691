#include <malloc.h>

#include <string>
#include <vector>

#include "app/audio_environment.hpp"
#include "app/course_app.hpp"

int main(int argc, char** argv) {
  // Rasters of pictures and shapes are big, and each screen frees the last one's: blocks of
  // 128 KiB and more are mapped on their own, so what a screen frees goes back to the system
  // at once instead of staying in the heap (glibc would otherwise raise this threshold as big
  // blocks are freed, and the heap would keep the peak of every screen change).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // Before any thread or library reads the environment.
  course_app::keep_sound_libraries_from_writing();
  std::vector<std::string> args(argv + 1, argv + argc);
  return course_app::run_course(args, argc > 0 ? argv[0] : "english-course");
}
