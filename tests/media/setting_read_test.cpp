// Settings read through their declarations: the number as authored is checked (whole, in range,
// finite) before it becomes an int, a wrong one is told in one line naming the setting and the
// value, and the class reads the declared default, or the nearest end of a range declared so.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "media/behaviour.hpp"
#include "media/behaviour_contract.hpp"
#include "media/clip.hpp"
#include "media/testing/driver.hpp"
#include "media/whole_number_setting.hpp"
#include "scratch_package.hpp"

namespace {

// Reads its settings as it enters its frame, for the test to look at.
class Reader : public media::Behaviour {
 public:
  static const media::BehaviourContract& contract() {
    static const media::BehaviourContract c{
        .class_name = "Reader",
        .settings =
            {
                {.name = "count", .low = 1, .high = 9, .fallback = "2"},
                {.name = "rows", .low = 1, .high = 9, .clamp = true, .fallback = "0"},
                {.name = "any", .fallback = "4"},
                {.name = "place", .type = media::SettingType::Number, .fallback = "-15"},
            },
    };
    return c;
  }
  void enter_frame(int) override {
    count = whole_number_setting("count");
    rows = whole_number_setting("rows");
    any = whole_number_setting("any");
    place = number_setting("place");
  }
  int count = 0, rows = 0, any = 0;
  double place = 0;
};

std::string reader_movie(const std::string& settings) {
  return R"({"format": "course-movie", "version": 1, "root": "Root",
  "symbols": {"Root": {"class": "Reader", "settings": )" +
         settings + "}}}";
}

TEST(SettingRead, ANumberIsCheckedAsAuthoredThenReadAsDeclared) {
  struct Case {
    const char* settings;
    int count, rows, any;
    const char* logged;  // the one line, or empty for none
  };
  for (const Case& c : {
           Case{R"({"count": 3, "rows": 4, "any": -7})", 3, 4, -7, ""},
           Case{R"({"count": 12, "rows": 4})", 2, 4, 4, "setting count 12 is out of range 1 to 9; using 2"},
           // Far beyond int: told as authored, never cast (the cast of 1e12 to int is undefined).
           Case{R"({"count": 1e12, "rows": 4})", 2, 4, 4, "setting count 1e+12 is out of range 1 to 9; using 2"},
           Case{R"({"count": 3, "rows": 4, "any": 1e12})", 3, 4, 4, "setting any 1e+12 is out of range; using 4"},
           Case{R"({"count": 3, "rows": 4, "any": -1e12})", 3, 4, 4, "setting any -1e+12 is out of range; using 4"},
           Case{R"({"count": 2.5, "rows": 4})", 2, 4, 4, "setting count 2.5 is not a whole number; using 2"},
           // A range declared to clamp takes its nearer end.
           Case{R"({"count": 3, "rows": 12})", 3, 9, 4, "setting rows 12 is out of range 1 to 9; using 9"},
           Case{R"({"count": 3, "rows": 1e12})", 3, 9, 4, "setting rows 1e+12 is out of range 1 to 9; using 9"},
           Case{R"({"count": 3, "rows": -3})", 3, 1, 4, "setting rows -3 is out of range 1 to 9; using 1"},
           Case{R"({"count": 3, "rows": 9.5})", 3, 0, 4, "setting rows 9.5 is not a whole number; using 0"},
           Case{R"({"count": 3, "rows": "nine"})", 3, 0, 4, "setting rows is not a number; using 0"},
       }) {
    SCOPED_TRACE(c.settings);
    scratch::ScratchPackage package;
    package.write("read.movie", reader_movie(c.settings));
    media::testing::Driver driver(package.root(), [](media::ClassRegistry& r) { r.add<Reader>(); });
    media::Clip* root = driver.open("read");
    Reader* r = root ? root->behaviour_as<Reader>() : nullptr;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->count, c.count);
    EXPECT_EQ(r->rows, c.rows);
    EXPECT_EQ(r->any, c.any);
    int setting_lines = 0;
    for (const auto& line : driver.log()) setting_lines += line.find("setting ") != std::string::npos;
    EXPECT_EQ(setting_lines, *c.logged ? 1 : 0);
    if (*c.logged) {
      EXPECT_TRUE(driver.log_contains(std::string("read.movie: root: ") + c.logged));
    }
  }
}

// What no movie text can hold but a value can: NaN and infinity are no whole number and no
// place, and no int conversion of them is made.
TEST(SettingRead, NaNAndInfinityReadAsTheDefault) {
  const media::BehaviourContract& declared = Reader::contract();
  for (double wrong : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(wrong);
    for (const char* name : {"count", "rows", "any"}) {
      const media::WholeNumberRead read = media::read_whole_number(media::Value(wrong), declared.setting(name));
      EXPECT_EQ(read.fault, media::WholeNumberFault::NotWhole) << name;
      EXPECT_EQ(read.value, declared.setting(name)->whole_number_fallback()) << name;
    }
    EXPECT_EQ(media::Value(wrong).as_int(7), 7);
  }
  EXPECT_EQ(media::Value(1e12).as_int(7), 7);
  EXPECT_EQ(media::Value(-2.9).as_int(7), -2) << "a fraction goes, as it always did";
  EXPECT_EQ(media::Value(2147483647.0).as_int(), 2147483647);
}

}  // namespace
