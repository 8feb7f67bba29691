// Every exercise can be answered: its keys name children that exist, and the right answer of
// each question is the word or picture that the question shows.
#include <gtest/gtest.h>

#include <set>

#include "tests/pages/course_fixture.hpp"

namespace pagestest {
namespace {

// What a placed card shows: the word written on it, or the word of its picture.
struct Shown {
  std::string word;
  bool is_picture = false;
};

std::string code_point_of(const std::string& path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind(".svg");
  return path.substr(slash + 1, dot - slash - 1);
}

std::optional<Shown> shown_by_graphic(const media::Graphic& g) {
  if (const auto* t = std::get_if<media::TextGraphic>(&g)) return Shown{t->text, false};
  if (const auto* i = std::get_if<media::ImageGraphic>(&g)) return Shown{word_of_picture(code_point_of(i->path)), true};
  return std::nullopt;
}

std::optional<Shown> shown_by(const media::Movie& movie, const media::Placement& p, int frame = 1) {
  if (p.graphic) return shown_by_graphic(*p.graphic);
  const media::Symbol* s = movie.symbol(p.symbol);
  if (!s) return std::nullopt;
  for (const auto& inner : s->placements)
    if (inner.graphic && inner.spans(frame))
      if (auto shown = shown_by_graphic(*inner.graphic)) return shown;
  return std::nullopt;
}

template <class Fn>
void for_each_exercise(const std::string& class_name, Fn fn) {
  for (const auto& [path, parsed] : built_course().parsed)
    for (const auto& [name, s] : parsed.movie->symbols)
      if (s.class_name == class_name) fn(path, *parsed.movie, s);
}

TEST(AnswerKeys, EveryChoiceRowHasItsGridAndItsRightChoiceNamesTheQuestion) {
  int exercises = 0;
  for_each_exercise("ChoiceExercise", [&](const std::string& path, const media::Movie& movie, const media::Symbol& s) {
    SCOPED_TRACE(path + " " + s.name);
    ++exercises;
    const int rows = s.settings.at("numOfQuestion").as_int();
    const int choices = s.settings.at("numOfChoices").as_int();
    const auto key = s.settings.at("rightAns").as_strings();
    ASSERT_EQ(static_cast<int>(key.size()), rows);
    for (int r = 1; r <= rows; ++r) {
      const std::string& right = key[static_cast<std::size_t>(r - 1)];
      ASSERT_EQ(right.size(), 1u);
      const int right_choice = right[0] - '0';
      ASSERT_TRUE(right_choice >= 1 && right_choice <= choices) << "row " << r << " key " << right;

      const media::Placement* first = placement_named(s, "ch" + std::to_string(r) + "1");
      ASSERT_TRUE(first) << "row " << r;
      // The question of a row sits at the row's height, left of its first choice.
      std::optional<Shown> question;
      for (const auto& p : s.placements)
        if (p.graphic && p.name.empty() && p.y == first->y && p.x < first->x) question = shown_by(movie, p);
      ASSERT_TRUE(question) << "row " << r << " has no question";

      std::set<std::string> row_words;
      for (int c = 1; c <= choices; ++c) {
        const media::Placement* child = placement_named(s, "ch" + std::to_string(r) + std::to_string(c));
        ASSERT_TRUE(child && !child->symbol.empty()) << "ch" << r << c;
        const auto shown = shown_by(movie, *child);
        ASSERT_TRUE(shown);
        EXPECT_NE(shown->is_picture, question->is_picture) << "a row asks a word for a picture or the other way";
        row_words.insert(shown->word);
        EXPECT_EQ(shown->word == question->word, c == right_choice) << "ch" << r << c;
      }
      EXPECT_EQ(static_cast<int>(row_words.size()), choices) << "row " << r << " shows one choice twice";
    }
  });
  EXPECT_EQ(exercises, 32 + 10);
}

TEST(AnswerKeys, EveryDragWordBelongsToItsOwnTargetsPicture) {
  for_each_exercise("MatchExercise", [&](const std::string& path, const media::Movie& movie, const media::Symbol& s) {
    SCOPED_TRACE(path + " " + s.name);
    const int pairs = s.settings.at("pairs").as_int();
    for (int i = 0; i < pairs; ++i) {
      const media::Placement* drag = placement_named(s, "drag" + std::to_string(i));
      const media::Placement* drop = placement_named(s, "drop" + std::to_string(i));
      ASSERT_TRUE(drag && drop) << i;
      const auto word = shown_by(movie, *drag), picture = shown_by(movie, *drop);
      ASSERT_TRUE(word && picture);
      EXPECT_FALSE(word->is_picture);
      EXPECT_TRUE(picture->is_picture);
      EXPECT_EQ(word->word, picture->word) << "pair " << i;
    }
    EXPECT_FALSE(placement_named(s, "drag" + std::to_string(pairs))) << "no item beyond the pair count";
  });
}

TEST(AnswerKeys, PickAllRightItemsExistAndAreExactlyThePicturesTheTaskNames) {
  for_each_exercise("PickAllExercise", [&](const std::string& path, const media::Movie& movie, const media::Symbol& s) {
    SCOPED_TRACE(path + " " + s.name);
    const int items = s.settings.at("numOfQuestion").as_int();
    const auto right_list = s.settings.at("rightAns").as_strings();
    const std::set<std::string> right(right_list.begin(), right_list.end());
    ASSERT_EQ(right.size(), 5u);
    std::string task;
    for (const auto& t : texts_of(movie, s))
      if (t.text.find("Find") != std::string::npos) task = t.text;
    ASSERT_FALSE(task.empty());
    std::set<std::string> pictured;
    for (int k = 0; k < items; ++k) {
      const std::string name = "ch" + std::to_string(k);
      const media::Placement* item = placement_named(s, name);
      ASSERT_TRUE(item) << name;
      const media::Symbol* item_symbol = movie.symbol(item->symbol);
      ASSERT_TRUE(item_symbol);
      EXPECT_EQ(item_symbol->frame_count, 2) << name << " needs an off and an on frame";
      const auto off = shown_by(movie, *item, 1), on = shown_by(movie, *item, 2);
      ASSERT_TRUE(off && on && off->is_picture);
      EXPECT_EQ(off->word, on->word) << "an item shows the same picture off and on";
      EXPECT_TRUE(pictured.insert(off->word).second) << "two items show " << off->word;
      const bool named = task.find(" " + off->word + ",") != std::string::npos ||
                         task.find(" " + off->word + ".") != std::string::npos;
      EXPECT_EQ(named, right.contains(name)) << name << " (" << off->word << ") in \"" << task << "\"";
    }
  });
}

}  // namespace
}  // namespace pagestest
