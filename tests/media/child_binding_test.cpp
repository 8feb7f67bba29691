// The base's binding of the children a class declares: what it finds on each frame, what it
// logs missing, and when a bound child no longer counts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "media/behaviour.hpp"
#include "media/behaviour_contract.hpp"
#include "media/clip.hpp"
#include "media/testing/driver.hpp"
#include "scratch_package.hpp"

namespace {

using media::ChildNeed;

// Binds at every frame entry, loudly or quietly, and lets the test read the table.
class Binder : public media::Behaviour {
 public:
  static const media::BehaviourContract& contract() {
    static const media::BehaviourContract c{
        .class_name = "Binder",
        .min_frames = 2,
        .children =
            {
                {.name = "first", .children = {{.name = "inner"}, {.name = "lost"}}},
                {.name = "item", .numbered = true, .first = 1, .count = {.setting = "items"}},
                {.name = "pic", .numbered = true, .count = {.open = true}},
                {.name = "exit", .name_setting = "exitName"},
                {.name = "extra", .only_if = "showExtra"},
                {.name = "spare", .optional = true},
                {.name = "every", .last_frame = 0},
                {.name = "later", .first_frame = 2, .last_frame = 2},
            },
        .settings =
            {
                {.name = "items", .low = 0, .high = 5, .fallback = "2"},
                {.name = "exitName", .type = media::SettingType::Text, .fallback = "exit"},
                {.name = "showExtra", .type = media::SettingType::Flag, .fallback = "false"},
            },
    };
    return c;
  }

  void enter_frame(int frame) override {
    if (quiet)
      quiet_misses = bind_children_quietly(frame);
    else
      bind_children(frame);
  }

  using media::Behaviour::bound;

  static inline bool quiet = false;
  std::vector<std::string> quiet_misses;
};

// A root of class Binder with `settings`, holding `first` (with `inner`) on frame 1, `item1`
// to `item3`, `pic0` and `pic1`, `leave` and `every` on both frames.
std::string binder_movie(const std::string& settings) {
  return R"({
  "format": "course-movie", "version": 1, "root": "Root",
  "symbols": {
    "Root": {
      "class": "Binder", "frames": 2, "stop": [1, 2], "settings": )" +
         settings + R"(,
      "children": [
        { "name": "first", "symbol": "Holder", "frames": 1 },
        { "name": "item1", "symbol": "Box", "frames": [1, 2] },
        { "name": "item2", "symbol": "Box", "frames": [1, 2] },
        { "name": "item3", "symbol": "Box", "frames": [1, 2] },
        { "name": "pic0", "symbol": "Box", "frames": [1, 2] },
        { "name": "pic1", "symbol": "Box", "frames": [1, 2] },
        { "name": "leave", "symbol": "Box", "frames": [1, 2] },
        { "name": "every", "symbol": "Box", "frames": [1, 2] }
      ]
    },
    "Holder": { "children": [ { "name": "inner", "symbol": "Box" } ] },
    "Box": { "children": [ { "shape": { "type": "rect", "width": 10, "height": 10, "fill": "#ff0000" } } ] }
  }
})";
}

class ChildBinding : public ::testing::Test {
 protected:
  void TearDown() override { Binder::quiet = false; }

  // Opens the movie with these root settings; null (with a failure) when it doesn't show.
  Binder* open(const std::string& settings) {
    package_.write("bind.movie", binder_movie(settings));
    driver_.emplace(package_.root(), [](media::ClassRegistry& r) { r.add<Binder>(); });
    media::Clip* root = driver_->open("bind");
    Binder* b = root ? root->behaviour_as<Binder>() : nullptr;
    EXPECT_NE(b, nullptr) << "the movie did not show with its class";
    return b;
  }

  int lines_with(const std::string& fragment) const {
    int n = 0;
    for (const auto& line : driver_->log()) n += line.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }

  scratch::ScratchPackage package_;
  std::optional<media::testing::Driver> driver_;
};

TEST_F(ChildBinding, BindsWhatTheFrameDeclaresByNameAndPath) {
  Binder* b = open(R"({"items": 3, "exitName": "leave"})");
  ASSERT_NE(b, nullptr);
  struct Case {
    const char* path;
    bool bound;
  };
  for (const Case& c : std::vector<Case>{
           {"first", true},
           {"first/inner", true},
           {"first/lost", false},
           {"item1", true},
           {"item3", true},  // the count is the setting's
           {"pic0", true},
           {"pic1", true},   // an open family runs as far as its members do
           {"pic2", false},
           {"leave", true},  // the name the setting gives
           {"exit", false},
           {"every", true},
           {"later", false},  // declared on frame 2 only
           {"inner", false},  // a child of a child is bound only under its parent's path
       }) {
    EXPECT_EQ(b->bound(c.path) != nullptr, c.bound) << c.path;
  }
  EXPECT_EQ(b->bound("first", "inner"), b->clip().child("first")->child("inner"));
}

TEST_F(ChildBinding, LogsEachMissingChildOnceInTheOneForm) {
  Binder* b = open(R"({"items": 4, "showExtra": true})");
  ASSERT_NE(b, nullptr);
  b->clip().show_frame(1);
  b->clip().show_frame(1);
  EXPECT_EQ(lines_with("bind.movie: root/first: has no child lost"), 1);
  EXPECT_EQ(lines_with("bind.movie: root: has no child item4"), 1);
  EXPECT_EQ(lines_with("bind.movie: root: has no child exit"), 1) << "the declared default name";
  EXPECT_EQ(lines_with("has no child extra"), 1) << "addressed while its flag is on";
  EXPECT_EQ(lines_with("spare"), 0) << "optional";
  EXPECT_EQ(lines_with("later"), 0) << "not declared on frame 1";
  EXPECT_EQ(lines_with("pic"), 0);
}

TEST_F(ChildBinding, CountsAsTheClassReadsItsSettings) {
  // Out of range: the declared default of 2, with the setting's own line, not 99 misses.
  Binder* b = open(R"({"items": 99})");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->bound("item2"), nullptr);
  EXPECT_EQ(b->bound("item3"), nullptr);
  EXPECT_EQ(lines_with("has no child item"), 0);
  EXPECT_EQ(lines_with("setting items 99 is out of range 0 to 5; using 2"), 1);
}

TEST_F(ChildBinding, EachFrameEntryReplacesTheBinding) {
  Binder* b = open("{}");
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->bound("first"), nullptr);
  b->clip().show_frame(2);
  EXPECT_EQ(b->bound("first"), nullptr) << "frame 2 does not declare it";
  EXPECT_EQ(b->bound("first/inner"), nullptr);
  EXPECT_NE(b->bound("every"), nullptr);
  EXPECT_EQ(b->bound("every"), b->clip().child("every"));
  EXPECT_EQ(lines_with("has no child later"), 1);
}

TEST_F(ChildBinding, AChildThatLeftItsPlaceIsNoLongerBound) {
  Binder* b = open("{}");
  ASSERT_NE(b, nullptr);
  media::Clip* every = b->bound("every");
  ASSERT_NE(every, nullptr);
  auto kept = every->shared_from_this();
  b->clip().remove_child(every);
  EXPECT_EQ(b->bound("every"), nullptr) << "alive, but no longer the clip's child";
  b->clip().child("item1")->add_child(kept);
  EXPECT_EQ(b->bound("every"), nullptr) << "moved under another clip";
}

TEST_F(ChildBinding, QuietBindingReturnsTheMissesUnlogged) {
  Binder::quiet = true;
  Binder* b = open(R"({"items": 4})");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->quiet_misses, (std::vector<std::string>{"first/lost", "item4", "exit"}));
  EXPECT_EQ(lines_with("has no child"), 0);
  EXPECT_NE(b->bound("item1"), nullptr);
}

}  // namespace
