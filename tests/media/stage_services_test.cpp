// A stage is made on every service or not at all, and hands the screens the publisher's
// settings it was given.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "media/stage.hpp"
#include "media/testing/driver.hpp"

static_assert(!std::is_default_constructible_v<media::StageServices>,
              "a stage's services are all given, none left out");

TEST(StageServices, ThePublishersSettingsAreTheOnesGivenAndNameTheLauncher) {
  media::testing::Driver d(std::string(COURSE_FIXTURES) + "/core", {},
                           {.launcher_movie = "launcher",
                            .website = "https://example.test/",
                            .sales_email = "a@example.test"});
  EXPECT_EQ(d.stage().publisher().website, "https://example.test/");
  EXPECT_EQ(d.stage().publisher().sales_email, "a@example.test");
  ASSERT_NE(d.open_launcher(), nullptr);
  EXPECT_EQ(d.stage().root().child("root")->movie()->path, "launcher");
}
