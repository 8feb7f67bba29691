#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "exercises/exercise_cycle.hpp"
#include "exercises/register_classes.hpp"
#include "media/behaviour.hpp"
#include "media/content_package.hpp"
#include "shell/menu_page_row.hpp"
#include "shell/unit_menu.hpp"
#include "tools/content-check/class_table.hpp"
#include "tools/content-check/course_classes.hpp"
#include "tools/content-check/movie_checker.hpp"

namespace {

// The rows of the table of classes in docs/content-format.md, header included.
std::string documented_table() {
  std::ifstream in(COURSE_DOCS "/content-format.md");
  std::string line, table;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("| class |", 0) == 0) inside = true;
    if (!inside) continue;
    if (line.empty() || line[0] != '|') break;
    table += line + "\n";
  }
  return table;
}

TEST(ClassContracts, TheDocumentedTableIsTheOneTheDeclarationsMake) {
  const std::string made = content_check::class_table(content_check::course_classes());
  EXPECT_EQ(documented_table(), made) << "regenerate it with: content-check --class-table";
}

TEST(ClassContracts, EveryClassIsRegisteredUnderItsDeclaredNameAndCarriesItsDeclaration) {
  const media::ClassRegistry& registry = content_check::course_classes();
  std::set<std::string> names;
  for (const media::BehaviourContract* c : registry.contracts()) {
    SCOPED_TRACE(c->class_name);
    EXPECT_TRUE(names.insert(c->class_name).second) << "declared twice";
    EXPECT_FALSE(c->placed_on.empty());
    auto made = registry.create(c->class_name);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->declaration(), c);
    EXPECT_EQ(registry.contract(c->class_name), c);
  }
  EXPECT_EQ(names.size(), 13u);
  EXPECT_EQ(registry.contract("MysteryMenu"), nullptr);
}

TEST(ClassContracts, TheMenuDeclaresEveryPageOfThePageTable) {
  const media::BehaviourContract& menu = course::UnitMenu::contract();
  for (const course::MenuPageRow& row : course::kMenuPageRows) {
    SCOPED_TRACE(row.page);
    bool buttons = false, review = false;
    for (const media::ChildNeed& need : menu.children) {
      if (need.first_frame != row.page) continue;
      if (need.numbered && need.name == row.prefix) {
        buttons = need.first == row.first_index && need.count.fixed == row.unit_buttons() &&
                  need.last_frame == row.page && need.children.size() == 2;
      }
      review = review || need.name == std::string(row.prefix) + std::to_string(row.review_index);
    }
    EXPECT_TRUE(buttons);
    EXPECT_TRUE(review);
  }
}

// A sound a class plays is looked for by the checker and written by the builder from its
// declaration alone: its path must resolve inside the package, and a sound per member must name
// a numbered family the class declares (else the checker would skip it without a word).
TEST(ClassContracts, EveryDeclaredSoundResolvesAndBelongsToADeclaredFamily) {
  const std::string folder = "contents/mainScenes/units/unit7/";
  int sounds = 0;
  for (const media::BehaviourContract* c : content_check::course_classes().contracts()) {
    for (const media::SoundNeed& sound : c->sounds) {
      SCOPED_TRACE(c->class_name + ": " + sound.name);
      ++sounds;
      EXPECT_FALSE(sound.name.empty());
      EXPECT_EQ(c->sound(sound.name), &sound) << "two sounds of one name";
      for (int k : {0, 12}) EXPECT_TRUE(media::ContentPackage::resolve(folder, sound.path_of(k))) << sound.path_of(k);
      if (sound.per_member.empty()) {
        EXPECT_EQ(sound.path.find(media::SoundNeed::kMember), std::string::npos);
        continue;
      }
      const media::ChildNeed* family = c->child(sound.per_member);
      ASSERT_NE(family, nullptr);
      EXPECT_TRUE(family->numbered && !family->grid);
      EXPECT_NE(sound.path_of(3), sound.path_of(4)) << "every member has a sound of its own";
    }
  }
  EXPECT_EQ(sounds, 2);
}

// A family counted by a setting is looked for member by member, by the checker and by the
// player: the setting must be a declared whole number with a range, so that no count a movie
// gives makes that a search of millions. Choice's counts past 9 are read as 9.
TEST(ClassContracts, EveryCountingSettingIsAWholeNumberWithARange) {
  int counts = 0;
  const auto check = [&](const media::BehaviourContract& c, const media::MemberCount& count) {
    if (count.setting.empty()) return;
    ++counts;
    const media::SettingNeed* need = c.setting(count.setting);
    ASSERT_NE(need, nullptr) << c.class_name << ": " << count.setting;
    EXPECT_EQ(need->type, media::SettingType::WholeNumber) << c.class_name << ": " << count.setting;
    EXPECT_LT(need->low, need->high) << c.class_name << ": " << count.setting;
    EXPECT_GE(need->low, 0) << c.class_name << ": " << count.setting;
  };
  for (const media::BehaviourContract* c : content_check::course_classes().contracts())
    for (const media::ChildNeed& need : c->children) {
      check(*c, need.count);
      check(*c, need.columns);
    }
  EXPECT_GE(counts, 5) << "choice's two, pick-all's and match's two";
  const media::BehaviourContract* choice = content_check::course_classes().contract("ChoiceExercise");
  ASSERT_NE(choice, nullptr);
  for (const char* name : {"numOfQuestion", "numOfChoices"}) EXPECT_TRUE(choice->setting(name)->clamp) << name;
}

// The program's registry, the exercises' own and the checker agree on the exercise kinds: a
// new kind is walked by every test and tool that asks for them, and has the checker's rules
// for its answer key.
TEST(ClassContracts, EveryExerciseKindIsKnownToTheRegistryAndHasTheCheckersRules) {
  const std::vector<std::string> kinds = content_check::course_classes().family(course::ExerciseCycle::kFamily);
  EXPECT_EQ(kinds, course::exercise_kinds());
  EXPECT_EQ(kinds, (std::vector<std::string>{"ChoiceExercise", "MatchExercise", "PickAllExercise"}));
  for (const std::string& kind : kinds) EXPECT_TRUE(content_check::MovieChecker::has_class_rules(kind)) << kind;
  EXPECT_TRUE(content_check::course_classes().family("no such family").empty());
}

}  // namespace
