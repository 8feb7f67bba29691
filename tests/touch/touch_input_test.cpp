/*
 * Feeds SDL finger, mouse and window events to PointerInput and checks which presses, moves and
 * releases come out in stage coordinates. SdlQueue sends events through SDL's queue, each finger
 * with a synthesised mouse event beside it, while finger_at and mouse_at build events with chosen
 * timestamps that go straight to handle(). Results land in the lists of Recorded or, through
 * TouchScreen, in a real stage running poster or exercise behaviours. The tests share one rule: a
 * single pointer owns the press until it lifts or counts as lost.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/register_classes.hpp"
#include "media/clip.hpp"
#include "media/loader_slot.hpp"
#include "media/sdl/pointer_input.hpp"
#include "media/compose/viewport.hpp"
#include "media/testing/driver.hpp"
#include "poster/register_classes.hpp"

namespace {

using media::Point;
using media::sdl::PointerInput;
using media::Viewport;

constexpr int kStageWidth = 1280, kStageHeight = 720;
// The device id given to test fingers by default; kTouch + 1 serves as a second device where one
// is needed.
constexpr SDL_TouchID kTouch = 7;

// A window of the given size showing the 1280 x 720 stage letterboxed in it.
PointerInput::Geometry window_of(int width, int height) {
  const Viewport vp = Viewport::fit(kStageWidth, kStageHeight, width, height);
  // The three functions map a window point to the stage, give the window size that finger
  // fractions are scaled by, and tell whether a stage point is on the stage. Bars map outside it:
  // in a 1000 x 1000 window the scale is 0.78125 and the stage starts near y = 219, so window
  // (500, 40) becomes about (640, -229) and is refused. The lambdas copy their values because they
  // outlive this call.
  return PointerInput::Geometry{
      [vp](double x, double y) { return vp.to_stage(Point{x, y}); },
      [width, height](int& w, int& h) {
        w = width;
        h = height;
      },
      [](Point p) { return p.x >= 0 && p.y >= 0 && p.x <= kStageWidth && p.y <= kStageHeight; }};
}

// The sink keeps a reference to the stage, so the stage must outlive any input that holds it.
PointerInput::Sink sink_into(media::Stage& stage) {
  return {[&stage](Point p) { stage.pointer_move(p); }, [&stage](Point p) { stage.pointer_down(p); },
          [&stage](Point p) { stage.pointer_up(p); }};
}

// SDL's own queue: events are pushed as a touch screen would send them, with the mouse events
// SDL makes up from a touch, then taken off the queue and handed to the input.
class SdlQueue {
 public:
  // SDL counts subsystem starts, so each one here is paired with a quit in the destructor.
  SdlQueue() { SDL_InitSubSystem(SDL_INIT_EVENTS); }
  ~SdlQueue() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  // A finger at a window point, and the synthesised mouse event that SDL sends beside it.
  void finger(Uint32 type, SDL_FingerID id, double wx, double wy, int width, int height) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = kTouch;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window, not pixels: x = 150 in a window 1920
    // wide is sent as 0.078125.
    e.tfinger.x = static_cast<float>(wx / width);
    e.tfinger.y = static_cast<float>(wy / height);
    SDL_PushEvent(&e);
    SDL_Event m{};
    if (type == SDL_FINGERMOTION) {
      m.type = SDL_MOUSEMOTION;
      // This id marks a mouse event as made from a touch. The input has to tell it from a real
      // mouse, or one finger would press twice.
      m.motion.which = SDL_TOUCH_MOUSEID;
      m.motion.x = static_cast<int>(wx);
      m.motion.y = static_cast<int>(wy);
    } else {
      m.type = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      m.button.which = SDL_TOUCH_MOUSEID;
      m.button.button = SDL_BUTTON_LEFT;
      m.button.x = static_cast<int>(wx);
      m.button.y = static_cast<int>(wy);
    }
    SDL_PushEvent(&m);
  }
  // Empties the whole queue in the order of pushing, so a test can line up a full gesture first
  // and have it handled in one go.
  void drain_into(PointerInput& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.handle(e);
  }
};

// Keeps what the input sends out, in order of arrival. The sink captures this object's address, so
// it must stay in place and outlive the input that uses it.
struct Recorded {
  std::vector<Point> moves, presses, releases;
  PointerInput::Sink sink() {
    return {[this](Point p) { moves.push_back(p); }, [this](Point p) { presses.push_back(p); },
            [this](Point p) { releases.push_back(p); }};
  }
};

// One stage pixel of slack absorbs the rounding from float fractions and whole mouse pixels.
void expect_near(Point a, Point b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1.0) << what;
  EXPECT_NEAR(a.y, b.y, 1.0) << what;
}

TEST(TouchInput, OneFingerPressesDragsAndReleasesOnceAtTheStagePointAtTwoWindowSizes) {
  struct Size {
    int width, height;
  };
  // The first size fits the stage exactly at scale 1.5; the second is square and leaves bars, so
  // an offset that was forgotten would show up only there.
  for (Size size : {Size{1920, 1080}, Size{1000, 1000}}) {
    SdlQueue queue;
    Recorded got;
    PointerInput input(got.sink(), window_of(size.width, size.height));
    const Viewport vp = Viewport::fit(kStageWidth, kStageHeight, size.width, size.height);
    // The reverse of the mapping the input uses, so the expected values can be written as stage
    // points. Stage (100, 200) is window (150, 300) at 1920 x 1080 and about (78, 375) at 1000 x
    // 1000.
    auto window_at = [&](Point stage) { return vp.stage_to_output().apply(stage); };
    const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height);

    const Point a = window_at({100, 200}), b = window_at({400, 300}), c = window_at({640, 500});
    queue.finger(SDL_FINGERDOWN, 1, a.x, a.y, size.width, size.height);
    queue.finger(SDL_FINGERMOTION, 1, b.x, b.y, size.width, size.height);
    queue.finger(SDL_FINGERMOTION, 1, c.x, c.y, size.width, size.height);
    queue.finger(SDL_FINGERUP, 1, c.x, c.y, size.width, size.height);
    queue.drain_into(input);

    // Exactly one press, although the queue also held a synthesised button press for the same
    // touch.
    ASSERT_EQ(got.presses.size(), 1u) << where;
    ASSERT_EQ(got.releases.size(), 1u) << where;
    expect_near(got.presses[0], {100, 200}, where + " press");
    expect_near(got.releases[0], {640, 500}, where + " release");
    // The drag's path, then the pointer leaves every clip so nothing stays rolled over.
    ASSERT_GE(got.moves.size(), 4u) << where;
    // Index 1 is the first drag step, since one move is expected ahead of it for the press itself.
    // With two drag steps and the final move away, that makes at least four.
    expect_near(got.moves[1], {400, 300}, where + " drag");
    EXPECT_LT(got.moves.back().x, -1000) << where;
    EXPECT_FALSE(input.touching());
  }
}

TEST(TouchInput, ASecondFingerIsIgnoredUntilEveryFingerIsUp) {
  SdlQueue queue;
  Recorded got;
  // At 1280 x 720 window and stage pixels are the same, so the numbers below can be read as
  // either.
  PointerInput input(got.sink(), window_of(1280, 720));
  queue.finger(SDL_FINGERDOWN, 1, 100, 100, 1280, 720);
  queue.finger(SDL_FINGERDOWN, 2, 900, 600, 1280, 720);     // a second finger lands
  queue.finger(SDL_FINGERMOTION, 2, 950, 650, 1280, 720);
  queue.finger(SDL_FINGERMOTION, 1, 300, 120, 1280, 720);
  queue.finger(SDL_FINGERUP, 2, 950, 650, 1280, 720);
  queue.finger(SDL_FINGERUP, 1, 320, 140, 1280, 720);       // the drag ends where its finger lifts
  queue.finger(SDL_FINGERDOWN, 3, 500, 500, 1280, 720);     // a new touch after all are up
  queue.finger(SDL_FINGERDOWN, 4, 600, 500, 1280, 720);
  // Finger 3 owns this press, so its lift ends it. Finger 4 is still down but must not inherit the
  // pointer: its later move and lift add neither a press nor a release.
  queue.finger(SDL_FINGERUP, 3, 500, 500, 1280, 720);
  queue.finger(SDL_FINGERMOTION, 4, 700, 500, 1280, 720);   // finger 4 came while 3 was down
  queue.finger(SDL_FINGERUP, 4, 700, 500, 1280, 720);
  queue.drain_into(input);

  ASSERT_EQ(got.presses.size(), 2u);
  ASSERT_EQ(got.releases.size(), 2u);
  expect_near(got.presses[0], {100, 100}, "first press");
  expect_near(got.releases[0], {320, 140}, "first release");
  expect_near(got.presses[1], {500, 500}, "second press");
  expect_near(got.releases[1], {500, 500}, "second release");
  // Finger 2 stays at x = 900 and beyond, while the accepted points and the far negative move
  // after a lift are all below 800, so this bound separates them.
  for (Point m : got.moves) EXPECT_LT(m.x, 800) << "no move of an ignored finger";
}

TEST(TouchInput, ATouchOnTheBarsDoesNothing) {
  SdlQueue queue;
  Recorded got;
  PointerInput input(got.sink(), window_of(1000, 1000));   // bars above and below the stage
  // The touch lands on the upper bar, which ends near y = 219. The finger then slides onto the
  // stage, but a touch that began outside must stay without effect until it lifts.
  queue.finger(SDL_FINGERDOWN, 1, 500, 40, 1000, 1000);
  queue.finger(SDL_FINGERMOTION, 1, 500, 500, 1000, 1000);
  queue.finger(SDL_FINGERUP, 1, 500, 500, 1000, 1000);
  queue.drain_into(input);
  EXPECT_TRUE(got.presses.empty());
  EXPECT_TRUE(got.releases.empty());
  EXPECT_TRUE(got.moves.empty());
}

TEST(TouchInput, TheMouseStillWorksAndWaitsWhileAFingerHoldsThePointer) {
  Recorded got;
  PointerInput input(got.sink(), window_of(1280, 720));
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  // The mouse id stays zero here, not SDL_TOUCH_MOUSEID, so the input takes this as a real mouse.
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 10;
  down.button.y = 20;
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  input.handle(down);
  input.handle(up);
  ASSERT_EQ(got.presses.size(), 1u);
  ASSERT_EQ(got.releases.size(), 1u);

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 1;
  // Half the window in each direction, which is stage (640, 360), well inside the stage.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  input.handle(finger);
  input.handle(down);   // a mouse press while the finger is down is ignored
  // Two presses in all: the finished click and the finger. A third would mean the mouse broke in
  // on the finger.
  EXPECT_EQ(got.presses.size(), 2u);
}

// Events made by hand, with the timestamps SDL gives them (SDL_PushEvent stamps its own).
SDL_Event finger_at(Uint32 type, SDL_FingerID id, double wx, double wy, Uint32 ms, SDL_TouchID device = kTouch) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.timestamp = ms;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = static_cast<float>(wx / 1280);
  e.tfinger.y = static_cast<float>(wy / 720);
  return e;
}

// Motion and button events keep their time and position in different members of SDL's event union,
// so each kind is filled in separately. Positions are cut to whole pixels, as SDL's mouse events
// carry integers.
SDL_Event mouse_at(Uint32 type, double wx, double wy, Uint32 ms) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.timestamp = ms;
    e.motion.x = static_cast<int>(wx);
    e.motion.y = static_cast<int>(wy);
  } else {
    e.button.timestamp = ms;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(wx);
    e.button.y = static_cast<int>(wy);
  }
  return e;
}

// The timestamp stays 0, so such an event brings no later time with it.
SDL_Event window_event(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Recognises the point far outside the stage that the input uses to move or release the pointer
// where no clip can be hit.
bool nowhere(Point p) { return p.x < -1000 && p.y < -1000; }

// A finger presses at (100, 100) at time 0 and its lift never comes; then something happens, and
// at `later` ms a new press comes at (600, 400), from a finger or from the mouse.
TEST(TouchInput, ALostLiftNeverLocksTheInput) {
  // The limit is read from the class, so the cases at kSilent and kSilent - 1 test both sides of
  // it whatever its value. It has to be above 1000, because the last case expects the finger to be
  // still held at 1000 ms; the window and device cases at 1000 therefore can't pass through
  // silence alone.
  constexpr Uint32 kSilent = PointerInput::kSilentFingerMs;
  struct Case {
    const char* what;
    std::vector<SDL_Event> meanwhile;
    bool device_removed;
    Uint32 later;
    bool by_mouse;
    bool new_press_taken;
  };
  // In the slow drag each gap is kSilent - 1, yet the new press comes 3 * kSilent - 3 after the
  // first one. It must be refused, which shows that silence is counted from the finger's last
  // event and not from its press.
  const std::vector<Case> cases = {
      {"focus lost", {window_event(SDL_WINDOWEVENT_FOCUS_LOST)}, false, 1000, false, true},
      {"window left", {window_event(SDL_WINDOWEVENT_LEAVE)}, false, 1000, true, true},
      {"window hidden", {window_event(SDL_WINDOWEVENT_HIDDEN)}, false, 1000, false, true},
      {"window minimised", {window_event(SDL_WINDOWEVENT_MINIMIZED)}, false, 1000, true, true},
      {"touch device removed", {}, true, 1000, true, true},
      {"touch device removed, then a finger of another", {}, true, 1000, false, true},
      {"silent long: a finger", {}, false, kSilent, false, true},
      {"silent long: the mouse", {}, false, kSilent, true, true},
      {"still and held, not long enough: a second hand", {}, false, kSilent - 1, false, false},
      {"still and held, not long enough: the mouse", {}, false, kSilent - 1, true, false},
      {"dragging slowly, silent for less each time",
       {finger_at(SDL_FINGERMOTION, 1, 110, 100, kSilent - 1), finger_at(SDL_FINGERMOTION, 1, 120, 100, 2 * kSilent - 2)},
       false, 3 * kSilent - 3, false, false},
      {"a window event that takes nothing away", {window_event(SDL_WINDOWEVENT_EXPOSED)}, false, 1000, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recorded got;
    bool removed = false;
    // Answers whether a device is still there. It reads the flag by reference, so the test can
    // remove kTouch after the press while any other device stays present.
    PointerInput input(got.sink(), window_of(1280, 720), [&removed](SDL_TouchID device) {
      return !(removed && device == kTouch);
    });
    input.handle(finger_at(SDL_FINGERDOWN, 1, 100, 100, 0));
    ASSERT_TRUE(input.touching());
    for (const SDL_Event& e : c.meanwhile) input.handle(e);
    // Set only after the first press has been taken, as a finger of a missing device would not
    // show a lost lift.
    removed = c.device_removed;
    if (c.by_mouse) {
      input.handle(mouse_at(SDL_MOUSEBUTTONDOWN, 600, 400, c.later));
    } else {
      // A removed device can't send a new finger, so that case presses from the next id.
      const SDL_TouchID device = c.device_removed ? kTouch + 1 : kTouch;
      input.handle(finger_at(SDL_FINGERDOWN, 2, 600, 400, c.later, device));
    }

    // A refused press must leave everything as it was: no second press, no release, and the first
    // finger still in charge.
    if (!c.new_press_taken) {
      EXPECT_EQ(got.presses.size(), 1u);
      EXPECT_TRUE(got.releases.empty());
      EXPECT_TRUE(input.touching()) << "the held finger keeps the pointer";
      continue;
    }
    ASSERT_EQ(got.presses.size(), 2u);
    expect_near(got.presses[1], {600, 400}, "the new press");
    // The old press has to be closed before the new one counts, so two presses come with one
    // release. The new one is still held at this point.
    ASSERT_EQ(got.releases.size(), 1u);
    EXPECT_TRUE(nowhere(got.releases[0])) << "the lost press is released on no clip";
    // Ownership has passed to whichever pointer made the new press, and the other one reports
    // nothing held.
    EXPECT_EQ(input.touching(), !c.by_mouse);
    EXPECT_EQ(input.mouse_held(), c.by_mouse);
  }
}

TEST(TouchInput, AFingerOfARemovedDeviceLetsGoWithoutAnyNewEvent) {
  Recorded got;
  bool removed = false;
  PointerInput input(got.sink(), window_of(1280, 720), [&removed](SDL_TouchID) { return !removed; });
  input.handle(finger_at(SDL_FINGERDOWN, 1, 100, 100, 0));
  // With the device still present the call must not drop the finger.
  input.forget_removed_devices();
  EXPECT_TRUE(input.touching());
  removed = true;
  // The check itself lets go of the finger; no SDL event is needed to trigger it.
  input.forget_removed_devices();
  EXPECT_FALSE(input.touching());
  ASSERT_EQ(got.releases.size(), 1u);
  EXPECT_TRUE(nowhere(got.releases[0]));
  // Its lift, should it come after all, ends nothing.
  input.handle(finger_at(SDL_FINGERUP, 1, 100, 100, 10));
  EXPECT_EQ(got.releases.size(), 1u);
}

TEST(TouchInput, NothingTakesThePointerFromADragInProgress) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    Point press, release;
  };
  // The refused pointer works at x = 900 and 950, the owner at 300 or less, so a mix-up shows in
  // the recorded points. The second and fourth cases let the refused pointer lift after the owner:
  // that late lift must not count as a release, nor may its moves start to count.
  const std::vector<Case> cases = {
      {"a finger during a mouse drag",
       {mouse_at(SDL_MOUSEBUTTONDOWN, 100, 100, 0), mouse_at(SDL_MOUSEMOTION, 200, 150, 10),
        finger_at(SDL_FINGERDOWN, 1, 900, 600, 20), finger_at(SDL_FINGERMOTION, 1, 950, 650, 30),
        finger_at(SDL_FINGERUP, 1, 950, 650, 40), mouse_at(SDL_MOUSEMOTION, 300, 200, 50),
        mouse_at(SDL_MOUSEBUTTONUP, 300, 200, 60)},
       {100, 100},
       {300, 200}},
      {"a finger that stays down after the mouse drag ends",
       {mouse_at(SDL_MOUSEBUTTONDOWN, 100, 100, 0), finger_at(SDL_FINGERDOWN, 1, 900, 600, 20),
        mouse_at(SDL_MOUSEBUTTONUP, 300, 200, 60), finger_at(SDL_FINGERMOTION, 1, 950, 650, 70),
        finger_at(SDL_FINGERUP, 1, 950, 650, 80)},
       {100, 100},
       {300, 200}},
      {"the mouse during a finger's drag",
       {finger_at(SDL_FINGERDOWN, 1, 100, 100, 0), mouse_at(SDL_MOUSEMOTION, 900, 600, 10),
        mouse_at(SDL_MOUSEBUTTONDOWN, 900, 600, 20), finger_at(SDL_FINGERMOTION, 1, 300, 200, 30),
        mouse_at(SDL_MOUSEBUTTONUP, 950, 650, 40), finger_at(SDL_FINGERUP, 1, 300, 200, 50)},
       {100, 100},
       {300, 200}},
      {"a mouse press during a finger's drag, released after the lift",
       {finger_at(SDL_FINGERDOWN, 1, 100, 100, 0), mouse_at(SDL_MOUSEBUTTONDOWN, 900, 600, 20),
        finger_at(SDL_FINGERUP, 1, 300, 200, 50), mouse_at(SDL_MOUSEBUTTONUP, 950, 650, 60)},
       {100, 100},
       {300, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recorded got;
    PointerInput input(got.sink(), window_of(1280, 720));
    for (const SDL_Event& e : c.events) input.handle(e);
    ASSERT_EQ(got.presses.size(), 1u);
    ASSERT_EQ(got.releases.size(), 1u);
    expect_near(got.presses[0], c.press, "the press");
    expect_near(got.releases[0], c.release, "the release");
    for (Point m : got.moves) EXPECT_TRUE(m.x < 800 || nowhere(m)) << "no move of the other pointer";
    EXPECT_FALSE(input.touching());
    EXPECT_FALSE(input.mouse_held());

    // Once everything is up, a new touch and a new click each work.
    input.handle(finger_at(SDL_FINGERDOWN, 5, 500, 500, 100));
    input.handle(finger_at(SDL_FINGERUP, 5, 500, 500, 110));
    input.handle(mouse_at(SDL_MOUSEBUTTONDOWN, 700, 300, 120));
    input.handle(mouse_at(SDL_MOUSEBUTTONUP, 700, 300, 130));
    // One press from the case, one from the new touch and one from the click; a leftover ignored
    // pointer would make the count fall short.
    EXPECT_EQ(got.presses.size(), 3u);
    EXPECT_EQ(got.releases.size(), 3u);
  }
}

// Fingers on a screen: the touch input wired into a stage running the course's behaviours.
struct TouchScreen {
  // The driver is kept by reference and its stage is captured by the sink, so the driver must
  // outlive this object.
  TouchScreen(media::testing::Driver& d) : driver(d), input(sink_into(d.stage()), window_of(1920, 1080)) {}
  Point window_point(Point stage) const {
    return Viewport::fit(kStageWidth, kStageHeight, 1920, 1080).stage_to_output().apply(stage);
  }
  // Takes stage points, turns them into window points at scale 1.5 and handles them at once,
  // always as finger 1. A test that needs a second finger pushes it on the queue itself.
  void finger(Uint32 type, Point stage_point) {
    const Point w = window_point(stage_point);
    queue.finger(type, 1, w.x, w.y, 1920, 1080);
    queue.drain_into(input);
  }
  void tap(Point stage_point) {
    finger(SDL_FINGERDOWN, stage_point);
    finger(SDL_FINGERUP, stage_point);
  }
  media::testing::Driver& driver;
  SdlQueue queue;
  PointerInput input;
};

// The centre of a clip's bounds on the stage: where a finger or the mouse takes hold of it.
Point centre(const media::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// The match exercise open, with its first word and the target that word belongs on.
struct MatchDrag {
  // Either clip pointer may be null if the exercise has no such clip, so tests assert both before
  // calling start() or end(), which dereference them.
  MatchDrag() : driver(std::string(COURSE_FIXTURES) + "/exercises", course::register_exercise_classes) {
    driver.open("match_lines");
    item = driver.find("exercise/drag0");
    target = driver.find("exercise/drop1");
  }
  media::testing::Driver driver;
  media::Clip* item = nullptr;
  media::Clip* target = nullptr;
  // Where a drag of the item starts and where it ends, on the target, in stage pixels.
  Point start() const { return centre(item->stage_bounds()); }
  // Both points are worked out from the bounds at the time of the call. The item moves during a
  // drag, so the tests store them beforehand.
  Point end() const { return centre(target->stage_bounds()); }
};

TEST(TouchOnScreens, ATapOnAPosterPictureSaysItsWord) {
  media::testing::Driver driver(COURSE_FIXTURES "/poster", course::register_poster_classes);
  auto slot = driver.stage().create_loader_slot("");
  driver.stage().root().add_child(slot);
  slot->load("contents/mainScenes/units/unit3/poster");
  // The content is looked at only after the driver has settled, so that the load has had its
  // chance to finish.
  driver.settle();
  ASSERT_NE(slot->content(), nullptr);
  auto picture = driver.point_on("btn1");
  ASSERT_TRUE(picture.has_value());

  TouchScreen screen(driver);
  screen.tap(*picture);
  const std::string word = "contents/mainScenes/units/unit3/sounds/poster/word1.mp3";
  int said = 0;
  // Each comparison adds 0 or 1, so this counts how often the word was played; a tap that also
  // acted through its synthesised mouse event would give 2.
  for (const auto& p : driver.sound().plays()) said += p.file == word;
  EXPECT_EQ(said, 1);
}

TEST(TouchOnScreens, AFingerDragsAMatchItemOntoItsTargetWhateverASecondFingerDoes) {
  MatchDrag match;
  ASSERT_TRUE(match.item && match.target);
  media::testing::Driver& driver = match.driver;
  media::Clip* item = match.item;
  media::Clip* target = match.target;
  const Point start = match.start(), end = match.end();

  TouchScreen screen(driver);
  screen.finger(SDL_FINGERDOWN, start);
  // A halfway step makes this a drag with a path rather than a jump to the target.
  screen.finger(SDL_FINGERMOTION, {(start.x + end.x) / 2, (start.y + end.y) / 2});
  screen.finger(SDL_FINGERMOTION, end);
  // A second finger mid-drag changes nothing.
  const Point elsewhere = screen.window_point({20, 20});
  screen.queue.finger(SDL_FINGERDOWN, 2, elsewhere.x, elsewhere.y, 1920, 1080);
  screen.queue.finger(SDL_FINGERUP, 2, elsewhere.x, elsewhere.y, 1920, 1080);
  screen.queue.drain_into(screen.input);
  screen.finger(SDL_FINGERUP, end);
  driver.tick();

  // The finger lets go at the target's centre, and the word must end at exactly the target's
  // position, with nothing left in the stage's drag.
  EXPECT_DOUBLE_EQ(item->x(), target->x());
  EXPECT_DOUBLE_EQ(item->y(), target->y());
  EXPECT_EQ(driver.stage().dragged(), nullptr);
}

TEST(TouchOnScreens, AFingerTapDuringAMouseDragLeavesTheWordWhereTheMouseDropsIt) {
  MatchDrag match;
  ASSERT_TRUE(match.item && match.target);
  media::testing::Driver& driver = match.driver;
  media::Clip* item = match.item;
  media::Clip* target = match.target;
  const Point start = match.start(), end = match.end();

  TouchScreen screen(driver);
  auto mouse = [&](Uint32 type, Point stage_point) {
    const Point w = screen.window_point(stage_point);
    // Goes straight to the input, past the queue, with the mouse id left at zero so that it counts
    // as a real mouse.
    screen.input.handle(mouse_at(type, w.x, w.y, 0));
  };
  mouse(SDL_MOUSEMOTION, start);
  mouse(SDL_MOUSEBUTTONDOWN, start);
  mouse(SDL_MOUSEMOTION, {(start.x + end.x) / 2, (start.y + end.y) / 2});
  // A full press and lift in the middle of the mouse drag; if it were taken, the lift would drop
  // the word here.
  screen.tap({20, 20});
  mouse(SDL_MOUSEMOTION, end);
  EXPECT_NE(driver.stage().dragged(), nullptr) << "the word is still in the mouse's hand";
  mouse(SDL_MOUSEBUTTONUP, end);
  driver.tick();
  EXPECT_DOUBLE_EQ(item->x(), target->x());
  EXPECT_DOUBLE_EQ(item->y(), target->y());

  // A finger's drag whose lift is lost lets go when the window loses the focus: the word goes
  // home, as from any drop beside a target, and the next touch works.
  media::Clip* other = driver.find("exercise/drag1");
  ASSERT_NE(other, nullptr);
  const media::Rect b = other->stage_bounds();
  // Home is noted before the drag, as the clip's own position changes with it.
  const Point other_home{other->x(), other->y()};
  screen.finger(SDL_FINGERDOWN, {b.x + b.width / 2, b.y + b.height / 2});
  screen.finger(SDL_FINGERMOTION, {b.x + b.width / 2 + 120, b.y + b.height / 2 + 40});
  EXPECT_EQ(driver.stage().dragged(), other);
  // No lift is sent: losing the focus alone has to end the drag.
  screen.input.handle(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_EQ(driver.stage().dragged(), nullptr);
  EXPECT_DOUBLE_EQ(other->x(), other_home.x);
  EXPECT_DOUBLE_EQ(other->y(), other_home.y);
  screen.tap({start.x, start.y});
  EXPECT_FALSE(screen.input.touching());
}

}  // namespace
