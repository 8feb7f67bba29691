/*
 * Checks a folder of spoken words kept as MP3 files, so that a later build reuses a word instead
 * of speaking it again. Tests that make real sound call `speech` on a cache over a fresh folder
 * and look at the returned path, the file and the count of entries made; they are skipped when the
 * speech programs can't be run. The naming tests work on keys and hashes alone and need no
 * program.
 */
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "tests/course/course_fixture.hpp"
#include "tools/course-build/course_error.hpp"
#include "tools/course-build/process_runner.hpp"
#include "tools/course-build/voice_cache.hpp"

namespace {

using namespace course_test;
using namespace coursebuild;

// Running each program with a harmless option shows whether it is installed and can be started.
bool have_voice_tools() {
  return run_program({"espeak-ng", "--version"}).ok() && run_program({"lame", "--version"}).ok();
}

// Kept apart from `have_voice_tools` so that only the flite test is skipped where flite or sox is
// missing.
bool have_flite() { return run_program({"flite", "-lv"}).ok() && run_program({"sox", "--version"}).ok(); }

std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// In order: voice name, speed, pitch and engine. Settings that leave the engine out, as elsewhere
// in these tests, are spoken by espeak-ng.
const VoiceSettings kRms{"rms", 100, 0, "flite"};

TEST(VoiceCache, AWordIsMadeOnceAndThenFoundByTextAndVoice) {
  if (!have_voice_tools()) GTEST_SKIP() << "espeak-ng or lame missing; run scripts/setup";
  const fs::path dir = fresh_folder("voice-cache");
  VoiceSettings slow{"en-us", 130, 60};
  {
    // The inner block ends this cache before the second one opens on the same folder, so the word
    // can only be found again through the files.
    VoiceCache cache(dir, {});
    const fs::path first = cache.speech("kitten", slow);
    EXPECT_GT(fs::file_size(first), 1000u);
    EXPECT_EQ(cache.speech("kitten", slow), first);
    // Still one after two calls: the second was answered from the folder.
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
  // Taken as an option, this text would make the program print its version and leave no speech;
  // the size shows that sound was made.
  EXPECT_GT(fs::file_size(cache.speech("--version", {"en-us", 130, 60})), 1000u);
}

// Needs no installed program, so it is not skipped. The fresh folder matters: a word already
// cached would be returned without starting anything.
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

// Two separate folders force the word to be made twice; with one folder the second call would
// return the first file and compare it with itself.
TEST(VoiceCache, AFliteWordIsMadeTheSameByteForByteInEveryBuild) {
  if (!have_voice_tools() || !have_flite()) GTEST_SKIP() << "flite, sox or lame missing; run scripts/setup";
  VoiceCache first(fresh_folder("voice-flite-a"), {});
  VoiceCache second(fresh_folder("voice-flite-b"), {});
  const fs::path a = first.speech("seven", kRms);
  const fs::path b = second.speech("seven", kRms);
  EXPECT_GT(fs::file_size(a), 1000u);
  EXPECT_EQ(bytes_of(a), bytes_of(b)) << "same text and voice, same bytes";
  // Both come from the same cache, so this also shows that the two engines don't share an entry.
  // It is the reason the test needs espeak-ng too.
  EXPECT_NE(bytes_of(a), bytes_of(first.speech("seven", {"en-us", 130, 60}))) << "another engine speaks it";
}

TEST(VoiceCache, AnEntryIsNamedByEngineVoiceAndTheSettingsThatEngineUses) {
  struct Case {
    const char* what;
    VoiceSettings voice;
    std::string text;
    bool same_entry;
  };
  const VoiceSettings espeak{"en-us", 130, 60};
  // Takes the settings by value and returns the changed copy, so `espeak` and `kRms` stay as they
  // are and each case differs from its base in one field.
  auto with = [](VoiceSettings v, auto change) {
    change(v);
    return v;
  };
  const std::vector<Case> cases = {
      {"the same", espeak, "kitten", true},
      {"another text", espeak, "kittens", false},
      {"another engine", with(espeak, [](auto& v) { v.engine = "flite"; }), "kitten", false},
      {"another voice", with(espeak, [](auto& v) { v.name = "en-gb"; }), "kitten", false},
      {"another speed", with(espeak, [](auto& v) { v.speed = 140; }), "kitten", false},
      {"another espeak-ng pitch", with(espeak, [](auto& v) { v.pitch = 70; }), "kitten", false},
  };
  const std::string base = VoiceCache::speech_key("kitten", espeak);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Compares in both directions: equal keys where the entry should be shared, different ones
    // elsewhere. A setting left out of the key would hand out a word spoken the old way.
    EXPECT_EQ(VoiceCache::speech_key(c.text, c.voice) == base, c.same_entry);
  }
  // flite has no pitch setting: a value left in the settings must not make every word again.
  EXPECT_EQ(VoiceCache::speech_key("kitten", kRms), VoiceCache::speech_key("kitten", with(kRms, [](auto& v) { v.pitch = 40; })));
  // The speed does count for flite: 90 instead of 100 must give another entry.
  EXPECT_NE(VoiceCache::speech_key("kitten", kRms), VoiceCache::speech_key("kitten", with(kRms, [](auto& v) { v.speed = 90; })));
}

// Compared with fixed texts because two calls within one run would agree even after the hash had
// changed.
TEST(StableHash, DoesNotChangeBetweenBuilds) {
  // The cache's file names depend on it: a changed hash would make every voice again.
  EXPECT_EQ(stable_hash(""), "cbf29ce484222325");
  EXPECT_EQ(stable_hash("a"), "af63dc4c8601ec8c");
}

}  // namespace
