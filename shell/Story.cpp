/*
 * Hands the tab-screen base class one title path per review movie, numbered from 1, with the
 * unit-screen flag off.
 */
#include "shell/Story.hpp"

#include "shell/content_paths.hpp"

namespace course {

namespace {

TabScreenDefaults review_screen() {
  TabScreenDefaults d;
  d.TabNum = paths::review_count;
  for (int k = 1; k <= paths::review_count; ++k) d.TabtitlePath.push_back(paths::review_movie(k));
  d.unitScreen = false;
  return d;
}

}  // namespace

Story::Story() : mainUnitTab_1(review_screen()) {}

}  // namespace course
