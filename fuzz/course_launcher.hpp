#pragma once

// What the targets that play the sample course share: where its package is, the check at
// start that its launcher is there, and the clips a click script aims at. Header-only, since
// the package's default folder is a definition each of those targets compiles in
// (COURSE_FUZZ_DEFAULT_CONTENT).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/built_publisher.hpp"
#include "media/clip.hpp"

namespace fuzz {

// $COURSE_FUZZ_CONTENT, else the sample course of the normal build.
inline std::filesystem::path content_folder() {
  if (const char* dir = std::getenv("COURSE_FUZZ_CONTENT"); dir && *dir) return dir;
  return COURSE_FUZZ_DEFAULT_CONTENT;
}

// Ends the process with a line naming `target` when the package has no launcher movie: every
// input would play nothing, so a run without one finds nothing.
inline void require_launcher(const char* target) {
  const auto launcher = content_folder() / (course_app::built_publisher().launcher_movie + ".movie");
  if (!std::filesystem::exists(launcher)) {
    std::fprintf(stderr, "%s: no launcher at %s; build the sample course or set COURSE_FUZZ_CONTENT\n", target,
                 launcher.c_str());
    std::exit(1);
  }
}

// The clips that react to the mouse, in tree order: the ones a click script aims at.
inline void collect_clickable(const media::Clip& clip, std::vector<const media::Clip*>& out) {
  using media::MouseEventType;
  if (!clip.visible()) return;
  if (clip.button_mode() || clip.handler_count(MouseEventType::Press) > 0 ||
      clip.handler_count(MouseEventType::Release) > 0 || clip.handler_count(MouseEventType::Click) > 0)
    out.push_back(&clip);
  for (const auto& child : clip.children()) collect_clickable(*child, out);
}

}  // namespace fuzz
