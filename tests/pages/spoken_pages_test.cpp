// Every workbook and review speaks: each card, picture, pick-all item and word to find says the
// word it shows,
// each exercise says its instruction from a speaker button that stands clear of everything else,
// and the overlays say their headings.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "media/content_package.hpp"
#include "tests/pages/course_fixture.hpp"
#include "tools/course-build/pages/layout.hpp"
#include "tools/course-build/pages/page_voice.hpp"

namespace pagestest {
namespace {

class SpokenPages : public EveryCourse {
 protected:
  // The package path a spoken symbol's sound names, from its movie's folder.
  static std::string sound_of(const media::Movie& movie, const media::Symbol& s) {
    if (s.class_name != "SpokenClip" || !s.settings.contains("sound")) return {};
    return media::ContentPackage::resolve(movie.folder(), s.settings.at("sound").as_string()).value_or("");
  }
  static bool speaks_on_show(const media::Symbol& s) {
    return s.settings.contains("speakOnShow") && s.settings.at("speakOnShow").as_bool();
  }
  // The course word a poster sound says: "contents/mainScenes/units/unit7/sounds/poster/word3.mp3"
  // is word 3 of unit 7.
  const coursebuild::CourseWord* word_of_sound(const std::string& file) const {
    int unit = 0, k = 0;
    if (std::sscanf(file.c_str(), "contents/mainScenes/units/unit%d/sounds/poster/word%d.mp3", &unit, &k) != 2)
      return nullptr;
    for (const auto& u : course().units)
      if (u.number == unit && k >= 0 && static_cast<std::size_t>(k) < u.words.size())
        return &u.words[static_cast<std::size_t>(k)];
    return nullptr;
  }
  template <class Fn>
  void for_each_exercise(Fn fn) const {
    for (const auto& [path, parsed] : course().parsed)
      for (const auto& [name, s] : parsed.movie->symbols)
        if (is_exercise_class(s.class_name)) fn(path, *parsed.movie, s);
  }
};
INSTANTIATE_TEST_SUITE_P(Courses, SpokenPages, ::testing::Values("synthetic", "sample"));

// What an item draws on frame 1: its written word, or the picture's code point.
struct Drawn {
  std::string text;
  std::string picture;
};
std::optional<Drawn> drawn_by(const media::Symbol& s) {
  for (const auto& p : s.placements) {
    if (!p.graphic || !p.spans(1)) continue;
    if (const auto* t = std::get_if<media::TextGraphic>(&*p.graphic)) return Drawn{t->text, ""};
    if (const auto* i = std::get_if<media::ImageGraphic>(&*p.graphic)) {
      const auto slash = i->path.rfind('/');
      return Drawn{"", i->path.substr(slash + 1, i->path.rfind(".svg") - slash - 1)};
    }
  }
  return std::nullopt;
}

bool is_item(const std::string& name) {
  for (const char* prefix : {"ch", "drag", "drop", "q", "word"})
    if (name.rfind(prefix, 0) == 0 && name.size() > std::string(prefix).size() &&
        std::isdigit(static_cast<unsigned char>(name[std::string(prefix).size()])))
      return true;
  return false;
}

TEST_P(SpokenPages, EveryCardPictureAndItemSaysTheWordItShows) {
  int items = 0;
  for_each_exercise([&](const std::string& path, const media::Movie& movie, const media::Symbol& exercise) {
    for (const auto& p : exercise.placements) {
      if (!is_item(p.name)) continue;
      SCOPED_TRACE(path + " " + exercise.name + "/" + p.name);
      const media::Symbol* item = movie.symbol(p.symbol);
      ASSERT_TRUE(item);
      const auto drawn = drawn_by(*item);
      if (!drawn) continue;  // the stars of a choice's extra column show no word
      ++items;
      const std::string file = sound_of(movie, *item);
      ASSERT_FALSE(file.empty()) << "says nothing";
      EXPECT_FALSE(speaks_on_show(*item));
      const coursebuild::CourseWord* word = word_of_sound(file);
      ASSERT_TRUE(word) << file << " is no word of a unit";
      if (drawn->picture.empty()) {
        EXPECT_EQ(word->text, drawn->text) << file;
      } else {
        EXPECT_EQ(word->picture, drawn->picture) << file << " says " << word->text;
      }
    }
  });
  EXPECT_GT(items, 1000);
}

TEST_P(SpokenPages, EveryExerciseSaysItsInstructionFromASpeakerButtonClearOfTheRest) {
  for_each_exercise([&](const std::string& path, const media::Movie& movie, const media::Symbol& exercise) {
    SCOPED_TRACE(path + " " + exercise.name);
    const media::Placement* speaker = placement_named(exercise, "speaker");
    ASSERT_TRUE(speaker);
    const media::Symbol* button = movie.symbol(speaker->symbol);
    ASSERT_TRUE(button);
    const std::string file = sound_of(movie, *button);
    ASSERT_EQ(file.rfind(coursebuild::kSpeechFolder, 0), 0u) << file;
    const auto& speech = course().built.at(path).speech;
    ASSERT_TRUE(speech.contains(file)) << "the builder is told to make " << file;
    EXPECT_EQ(file, coursebuild::speech_file(speech.at(file)));
    // Every exercise says what its instruction shows; a pick-all's five words are said by its
    // word cards, one at a time, not all at once by the instruction.
    const auto texts = texts_of(movie, exercise);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(speech.at(file), texts.front().text);
    if (exercise.class_name == "PickAllExercise") {
      EXPECT_EQ(speech.at(file), "Find the five pictures. Press a word to hear it.");
    }
    for (const char* word : {"Click", "click"}) {
      EXPECT_EQ(speech.at(file).find(word), std::string::npos) << speech.at(file);
      EXPECT_EQ(texts.front().text.find(word), std::string::npos) << texts.front().text;
    }

    // A workbook page speaks as it opens; of the exercises side by side on a review's page only
    // the first does ("Exercise1", or "Page2Exercise1" on a review's page 2).
    const bool review = course().built.at(path).document["root"] == "Review";
    const std::string first = "Exercise1";
    const bool first_on_page = exercise.name.size() >= first.size() &&
                               exercise.name.compare(exercise.name.size() - first.size(), first.size(), first) == 0;
    EXPECT_EQ(speaks_on_show(*button), !review || first_on_page);

    const media::Rect box = placement_bounds(movie, *speaker);
    EXPECT_GE(box.width, 60);
    EXPECT_GE(box.height, 60);
    EXPECT_GE(box.y, 0) << "below the tab strip, inside the exercise";
    for (const auto& other : exercise.placements) {
      if (&other == speaker || other.index == 0) continue;  // the panel lies behind everything
      const media::Rect o = placement_bounds(movie, other);
      if (o.width <= 0 || o.height <= 0) continue;
      const bool apart = o.x >= box.x + box.width || o.x + o.width <= box.x || o.y >= box.y + box.height ||
                         o.y + o.height <= box.y;
      EXPECT_TRUE(apart) << "overlaps " << (other.name.empty() ? other.symbol : other.name);
    }
  });
}

TEST_P(SpokenPages, TheOverlaysSayTheirWordsAsTheyShow) {
  for (const auto& [path, parsed] : course().parsed) {
    if (!course().built.at(path).document["symbols"].contains("Good")) continue;
    SCOPED_TRACE(path);
    const media::Movie& movie = *parsed.movie;
    const auto& speech = course().built.at(path).speech;
    // The one voice of each frame, and what it says.
    auto voices_on = [&](const media::Symbol& overlay, int frame) {
      std::vector<std::string> said;
      for (const auto& p : overlay.placements) {
        const media::Symbol* s = p.symbol.empty() ? nullptr : movie.symbol(p.symbol);
        if (!s || !p.spans(frame) || s->class_name != "SpokenClip") continue;
        EXPECT_TRUE(speaks_on_show(*s));
        const std::string file = sound_of(movie, *s);
        said.push_back(speech.contains(file) ? speech.at(file) : "(not made: " + file + ")");
      }
      return said;
    };
    const media::Symbol* good = movie.symbol("Good");
    ASSERT_TRUE(good);
    EXPECT_EQ(voices_on(*good, 1), std::vector<std::string>{texts_of(movie, *good).front().text});
    const media::Symbol* wrong = movie.symbol("Wrong");
    ASSERT_TRUE(wrong);
    EXPECT_TRUE(voices_on(*wrong, 1).empty()) << "an exercise never shows frame 1";
    // A try-again frame says its heading and then its hint, for a child who cannot read them.
    for (int f = 2; f <= wrong->frame_count; ++f) {
      const auto texts = texts_of(movie, *wrong, f);
      ASSERT_GE(texts.size(), 2u) << "frame " << f;
      EXPECT_EQ(voices_on(*wrong, f), std::vector<std::string>{texts[0].text + " " + texts[1].text}) << "frame " << f;
    }
  }
}

}  // namespace
}  // namespace pagestest
