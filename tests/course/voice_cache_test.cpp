#include <gtest/gtest.h>

#include "tests/course/course_fixture.hpp"
#include "tools/course-build/course_error.hpp"
#include "tools/course-build/process_runner.hpp"
#include "tools/course-build/voice_cache.hpp"

namespace {

using namespace course_test;
using namespace coursebuild;

bool have_voice_tools() {
  return run_program({"espeak-ng", "--version"}).ok() && run_program({"lame", "--version"}).ok();
}

TEST(VoiceCache, AWordIsMadeOnceAndThenFoundByTextAndVoice) {
  if (!have_voice_tools()) GTEST_SKIP() << "espeak-ng or lame missing; run scripts/setup";
  const fs::path dir = fresh_folder("voice-cache");
  VoiceSettings slow{"en-us", 130, 60};
  {
    VoiceCache cache(dir, {});
    const fs::path first = cache.speech("kitten", slow);
    EXPECT_GT(fs::file_size(first), 1000u);
    EXPECT_EQ(cache.speech("kitten", slow), first);
    EXPECT_EQ(cache.made(), 1);
    VoiceSettings higher = slow;
    higher.pitch = 70;
    EXPECT_NE(cache.speech("kitten", higher), first) << "another voice is another entry";
    EXPECT_EQ(cache.made(), 2);
  }
  VoiceCache again(dir, {});
  again.speech("kitten", slow);
  EXPECT_EQ(again.made(), 0) << "a later build finds the word in the cache";
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().extension(), ".mp3") << "no scratch file is left: " << e.path();
}

TEST(VoiceCache, TextThatLooksLikeAnOptionIsSpokenAsText) {
  if (!have_voice_tools()) GTEST_SKIP() << "espeak-ng or lame missing; run scripts/setup";
  VoiceCache cache(fresh_folder("voice-option"), {});
  EXPECT_GT(fs::file_size(cache.speech("--version", {"en-us", 130, 60})), 1000u);
}

TEST(VoiceCache, AMissingProgramIsNamedInTheError) {
  SoundTools tools;
  tools.espeak = "no-such-speech-program";
  VoiceCache cache(fresh_folder("voice-missing"), tools);
  try {
    cache.speech("cat", {});
    ADD_FAILURE() << "no error";
  } catch (const CourseError& e) {
    EXPECT_NE(std::string(e.what()).find("no-such-speech-program cannot be started"), std::string::npos) << e.what();
  }
}

TEST(StableHash, DoesNotChangeBetweenBuilds) {
  // The cache's file names depend on it: a changed hash would make every voice again.
  EXPECT_EQ(stable_hash(""), "cbf29ce484222325");
  EXPECT_EQ(stable_hash("a"), "af63dc4c8601ec8c");
}

}  // namespace
