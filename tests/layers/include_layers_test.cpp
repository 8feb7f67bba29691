// The includes keep the layers: no source includes a header of a layer above its own, or of a
// backend or program beside it. The build's include folders make most such includes fail to
// compile; this reads the sources themselves, so a path relative to the file is caught as well.
#include "include_layers.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace course::layers {

// gtest shows a breach as its log line.
void PrintTo(const Breach& b, std::ostream* out) { *out << b.describe(); }

namespace {

std::string listed(const std::vector<Breach>& breaches) {
  std::string out;
  for (const Breach& b : breaches) out += "\n  " + b.describe();
  return out;
}

TEST(IncludeLayers, TheTreeKeepsItsLayers) {
  const std::vector<Breach> breaches = find_breaches(COURSE_SOURCE_ROOT);
  EXPECT_TRUE(breaches.empty()) << "includes across the layers:" << listed(breaches);
}

TEST(IncludeLayers, EveryRuleReadsAFolderOfTheTree) {
  for (const LayerRule& rule : layer_rules()) {
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(COURSE_SOURCE_ROOT) / rule.folder)) << rule.folder;
    EXPECT_FALSE(rule.forbidden.empty()) << rule.folder;
  }
}

// The fixture tree breaks four rules, each once, in three spellings (from the root, relative to
// the file, in angle brackets); its other includes keep the rules: the standard library and a
// system header, a header beside the file, headers of layers the file may reach, and includes in
// a comment and in a string.
TEST(IncludeLayers, TheFixturesBreachesAreFoundAndNothingElse) {
  const std::vector<Breach> expected{
      {"media/up_to_the_shell.cpp", 3, "shell/unit_menu.hpp", "media"},
      {"media/compose/relative.cpp", 4, "media/sdl/compositor.hpp", "media/compose"},
      {"media/sdl/angle.cpp", 5, "poster/talking_poster.hpp", "media/sdl"},
      {"exercises/to_the_program.hpp", 4, "app/course_app.hpp", "exercises"},
  };
  const std::vector<Breach> found = find_breaches(std::string(COURSE_FIXTURES) + "/layers");
  EXPECT_EQ(found, expected) << "found:" << listed(found);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.front().describe(),
            "media/up_to_the_shell.cpp:3: includes shell/unit_menu.hpp, which media/ must not");
}

}  // namespace
}  // namespace course::layers
