// Every spoken file of the built sample course sits at one loudness, with its peaks under -1 dBFS
// and its end faded to silence; the exercises' buttons carry their icons and the instructions
// tell a listener what to press.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "media/sdl/mp3_decoder.hpp"
#include "tests/course/course_build_fixture.hpp"
#include "tests/course/course_fixture.hpp"
#include "tools/course-build/course_source.hpp"
#include "tools/course-build/pages/pages.hpp"
#include "tools/course-build/speech_level.hpp"

namespace {

using namespace coursebuild;
namespace fs = std::filesystem;

const fs::path kPackage = COURSE_PACKAGE;

std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(SpokenLevel, EveryWordAndSentenceSitsAtOneLoudnessAndFadesOut) {
  const fs::path spoken = kPackage / "contents/mainScenes";
  ASSERT_TRUE(fs::is_directory(spoken)) << "no sample course in " << kPackage;
  const SpeechLevel level;
  int measured = 0;
  for (const auto& entry : fs::recursive_directory_iterator(spoken)) {
    if (entry.path().extension() != ".mp3") continue;
    SCOPED_TRACE(entry.path().string());
    const auto decoded = media::sdl::decode_mp3(read_bytes(entry.path()));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    ASSERT_EQ(decoded.channels, 1);
    const auto rate = static_cast<std::uint32_t>(decoded.sample_rate);
    const double loudness = integrated_loudness(decoded.samples, rate);
    EXPECT_NEAR(loudness, level.target_lufs, 1.0) << "LUFS";
    EXPECT_LT(sample_peak_db(decoded.samples), -1.0) << "dBFS";
    // The last 10 ms are the end of the fade: no step from voice to silence.
    const std::vector<std::int16_t> end(decoded.samples.end() - static_cast<std::ptrdiff_t>(rate / 100),
                                        decoded.samples.end());
    EXPECT_LT(sample_peak_db(end), -50.0) << "the word stops dead";
    ++measured;
  }
  EXPECT_GT(measured, 400);
}

TEST(SpokenLevel, ButtonsCarryIconsAndInstructionsSayWhatToPress) {
  if (!course_test::have_pictures()) GTEST_SKIP() << "Twemoji pictures missing; run scripts/setup";
  const Course course = load_course(COURSE_SOURCE_DIR, COURSE_PICTURES_DIR);
  const std::vector<PackageMovie> movies = course_test::workbooks_and_reviews(course);
  for (const auto& movie : movies) {
    SCOPED_TRACE(movie.path);
    const auto& symbols = movie.document.at("symbols");
    for (const char* button : {"CheckButton", "AgainButton", "CloseButton"}) {
      int icons = 0, words = 0;
      for (const auto& child : symbols.at(button).at("children")) {
        if (child.contains("text")) ++words;
        if (child.contains("image") || (child.contains("shape") && child["shape"]["type"] == "polygon")) ++icons;
      }
      EXPECT_EQ(words, 1) << button;
      EXPECT_GE(icons, 1) << button << " has no icon beside its word";
    }
    // What each page's speaker says: how to hear the words, never "read" or "drag".
    int instructions = 0;
    for (const auto& [name, symbol] : symbols.items()) {
      if (name.size() < 8 || name.compare(name.size() - 8, 8, "_speaker") != 0) continue;
      const std::string sound = symbol.at("settings").at("sound");
      const std::string file = sound.substr(sound.rfind('/') + 1);
      for (const auto& [path, text] : movie.speech) {
        if (path.substr(path.rfind('/') + 1) != file) continue;
        SCOPED_TRACE(name + ": " + text);
        ++instructions;
        for (const char* reading : {"Read", "read", "Drag", "Look at"}) EXPECT_EQ(text.find(reading), std::string::npos);
        // A pick-all names the words it asks for; every other page says what to press to hear them.
        if (text.rfind("Find the", 0) != 0) {
          EXPECT_EQ(text.rfind("Press", 0), 0u);
        }
      }
    }
    EXPECT_GT(instructions, 0);
  }
}

}  // namespace
