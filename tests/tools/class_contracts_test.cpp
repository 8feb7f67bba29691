#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "media/behaviour.hpp"
#include "shell/menu_page_row.hpp"
#include "shell/unit_menu.hpp"
#include "tools/content-check/class_table.hpp"
#include "tools/content-check/course_classes.hpp"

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

}  // namespace
