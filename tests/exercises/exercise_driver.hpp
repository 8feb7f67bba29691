#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "exercises/register_classes.hpp"
#include "media/clip.hpp"
#include "media/testing/driver.hpp"

namespace exercise_test {

// A fixture movie of the exercises with the exercise clip's settings replaced by `settings`,
// written alone into a scratch folder of this process as "screen"; removed with it.
struct SettingsFixture {
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("exercise_settings_" + std::to_string(::getpid()));
  SettingsFixture(const std::string& movie, const std::string& settings) {
    std::ifstream in(std::string(COURSE_FIXTURES) + "/exercises/" + movie + ".movie");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The fixtures' settings hold no object inside them: they end at the first closing brace.
    const std::size_t from = text.find("\"settings\": {");
    const std::size_t to = from == std::string::npos ? from : text.find('}', from);
    if (to != std::string::npos) text.replace(from, to + 1 - from, "\"settings\": " + settings);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "screen.movie") << text;
  }
  ~SettingsFixture() { std::filesystem::remove_all(folder); }
};

// A driver on the exercises' fixture package, with one movie open whose clip "exercise"
// carries the exercise under test.
struct ExerciseDriver : media::testing::Driver {
  explicit ExerciseDriver(const std::string& movie)
      : Driver(std::string(COURSE_FIXTURES) + "/exercises", course::register_exercise_classes) {
    open(movie);
  }
  // The same on a fixture whose settings were replaced.
  explicit ExerciseDriver(const SettingsFixture& fixture)
      : Driver(fixture.folder.string(), course::register_exercise_classes) {
    open("screen");
  }

  media::Clip& exercise() const { return *find("exercise"); }
  template <class T>
  T& as() const {
    return *exercise().behaviour_as<T>();
  }

  // A click at the middle of where the clip shows, taken by whatever takes the mouse there:
  // unlike click(), it also reaches a spot whose clip has stopped taking the mouse.
  void click_over(const std::string& path) {
    media::Rect b = find(path)->stage_bounds();
    click_at({b.x + b.width / 2, b.y + b.height / 2});
  }

  // A drag from the middle of where the clip shows, whether or not the clip takes the mouse.
  void drag_over(const std::string& path, double dx, double dy) {
    media::Rect b = find(path)->stage_bounds();
    media::Point from{b.x + b.width / 2, b.y + b.height / 2};
    move_to(from);
    press_at(from);
    move_to({from.x + dx / 2, from.y + dy / 2});
    move_to({from.x + dx, from.y + dy});
    release_at({from.x + dx, from.y + dy});
  }

  // The exercise clip's children made from a library symbol ("Good", "Wrong", "Selector").
  std::vector<media::Clip*> children_of(const std::string& symbol) const {
    std::vector<media::Clip*> out;
    for (const auto& c : exercise().children())
      if (c->symbol() && c->symbol()->name == symbol) out.push_back(c.get());
    return out;
  }
  media::Clip* overlay(const std::string& symbol) const {
    auto all = children_of(symbol);
    return all.size() == 1 ? all.front() : nullptr;
  }
  bool is_topmost(const media::Clip* c) const {
    return c && !exercise().children().empty() && exercise().children().back().get() == c;
  }
  void close_overlay(const std::string& symbol) {
    media::Clip* o = overlay(symbol);
    ASSERT_NE(o, nullptr) << "no single " << symbol << " overlay to close";
    click_over("exercise/" + o->name() + "/exitTry");
  }

  // What shows of every child of the exercise clip except the overlays, one line each, so a
  // comparison names the child that changed.
  std::vector<std::string> snapshot() const {
    std::vector<std::string> out;
    for (const auto& c : exercise().children()) {
      std::string symbol = c->symbol() ? c->symbol()->name : "";
      if (symbol == "Good" || symbol == "Wrong") continue;
      const media::Drawing* d = c->drawing_if_any();
      out.push_back((c->name().empty() ? symbol : c->name()) + " at " + num(c->x()) + "," + num(c->y()) + " size " +
                    num(c->width()) + "x" + num(c->height()) + " frame " + std::to_string(c->current_frame()) +
                    (c->visible() ? " shown" : " hidden") + (c->mouse_enabled() ? " mouse" : " no-mouse") +
                    (c->button_mode() ? " hand" : "") + " segments " +
                    std::to_string(d ? d->segments().size() : 0) + " handlers " +
                    std::to_string(c->handler_count(media::MouseEventType::Click)) + "/" +
                    std::to_string(c->handler_count(media::MouseEventType::Press)));
    }
    return out;
  }

  bool active(const std::string& button) const {
    media::Clip* b = exercise().child(button);
    return b && b->button_mode() && b->mouse_enabled() && b->handler_count(media::MouseEventType::Click) > 0;
  }

 private:
  static std::string num(double v) {
    std::string s = std::to_string(static_cast<long long>(v * 100 + (v < 0 ? -0.5 : 0.5)));
    return s;
  }
};

}  // namespace exercise_test
