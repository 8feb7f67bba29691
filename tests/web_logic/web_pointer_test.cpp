/*
 * Plays lists of pointer events into a WebPointer and compares the moves, presses and releases it
 * passes on with the expected ones. Recorded supplies the two things WebPointer works with: three
 * callbacks that write down each call, and the functions that map an output point to the stage and
 * tell whether it lies on it. The table test runs each case on a fresh Recorded, so no held press
 * leaks from one case to the next. The second test looks at what down() returns and at holding().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/silent_pointer.hpp"
#include "web/web_pointer.hpp"

using media::Point;
using media::web::PointerKind;
using media::web::PointerSample;
using media::web::WebPointer;

namespace {

// A stage of 100 x 100 shown at twice its size from output pixel (20, 0): bars left of it.
struct Recorded {
  std::vector<std::string> calls;
  // Output points become stage points before they are noted: (40, 40) gives (40 - 20) / 2 = 10 and
  // 40 / 2 = 20, so "10,20". An output x of 10 gives -5, which the second function refuses; that
  // is how the cases press on the bars. The edges 0 and 100 still belong to the stage.
  WebPointer pointer{{[this](Point p) { note("move", p); }, [this](Point p) { note("press", p); },
                      [this](Point p) { note("release", p); }},
                     {[](Point out) { return Point{(out.x - 20) / 2, out.y / 2}; },
                      [](Point p) { return p.x >= 0 && p.y >= 0 && p.x <= 100 && p.y <= 100; }}};

  // Coordinates are cut to whole numbers, so the cases use points that map to whole ones; a half
  // would be lost without a failure.
  void note(const char* what, Point p) {
    // kNowhere is compared exactly, because it is a fixed marker for "on no clip" and not a
    // measured place.
    if (p.x == WebPointer::kNowhere.x && p.y == WebPointer::kNowhere.y)
      calls.push_back(std::string(what) + " nowhere");
    else
      calls.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                      std::to_string(static_cast<int>(p.y)));
  }
};

// One Pointer Event of a case: what happened to which pointer of which kind, where.
struct Step {
  // The type has no default and stands first, so a step can be as short as {Step::Cancel, 8}. The
  // kind and place left at their defaults there don't matter, since cancel is given the id alone.
  enum Type { Down, Move, Up, Cancel, CancelAll } type;
  int id = 1;
  PointerKind kind = PointerKind::Mouse;
  double x = 0;
  double y = 0;
  // 0 is the main button; the case with button 2 expects not even a move.
  int button = 0;
  // Left at 0 where time plays no part. The silence cases set it, and only the distance between
  // two events counts.
  double at = 0;   // the event's time, ms
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  // The calls in exact order. A press or release comes right after a move to the same point, so
  // the clip under the pointer is settled first; a cancel therefore moves to nowhere before it
  // releases.
  std::vector<std::string> heard;
};

const Step kMouseDown{Step::Down, 1, PointerKind::Mouse, 40, 40};
// The silence cases are written relative to this limit, so they follow it if it changes. The one
// with the ignored finger still needs it to be above 7000, or its events would no longer be in
// order of time.
constexpr double kSilent = media::kSilentPointerMs;

}  // namespace

TEST(WebPointer, FollowsTheRulesOfTheOnePointer) {
  // The limit itself counts as silent: a finger down at 1000 gives way at 1000 + kSilent but not
  // at 999 + kSilent. A move starts the silence anew, so after a move at 5000 a press at 4999 +
  // kSilent comes one millisecond too early. Only the holder's own events do this, and only a
  // pointer of the same kind can take over. The mouse needs no silence at all: a second press with
  // the id that holds lets go of the old one at once, here after 50 ms.
  const std::vector<Case> cases = {
      {"a mouse hovers, presses and releases where it is",
       {{Step::Move, 1, PointerKind::Mouse, 60, 20}, kMouseDown, {Step::Up, 1, PointerKind::Mouse, 50, 30}},
       {"move 20,10", "move 10,20", "press 10,20", "move 15,15", "release 15,15"}},
      {"a finger has no hover: before it lands and after it lifts it points at no clip",
       {{Step::Move, 7, PointerKind::Touch, 60, 20},
        {Step::Down, 7, PointerKind::Touch, 60, 20},
        {Step::Move, 7, PointerKind::Touch, 80, 20},
        {Step::Up, 7, PointerKind::Touch, 80, 40}},
       {"move 20,10", "press 20,10", "move 30,10", "move 30,20", "release 30,20", "move nowhere"}},
      {"a pen lifts like a finger",
       {{Step::Down, 3, PointerKind::Pen, 60, 20}, {Step::Up, 3, PointerKind::Pen, 60, 20}},
       {"move 20,10", "press 20,10", "move 20,10", "release 20,10", "move nowhere"}},
      {"a second finger is ignored until the first is up, even when it lifts first",
       {{Step::Down, 1, PointerKind::Touch, 40, 40},
        {Step::Down, 2, PointerKind::Touch, 100, 100},
        {Step::Move, 2, PointerKind::Touch, 120, 100},
        {Step::Up, 2, PointerKind::Touch, 120, 100},
        {Step::Up, 1, PointerKind::Touch, 40, 40}},
       {"move 10,20", "press 10,20", "move 10,20", "release 10,20", "move nowhere"}},
      {"the mouse waits while a finger holds the pointer",
       {{Step::Down, 4, PointerKind::Touch, 40, 40},
        {Step::Move, 1, PointerKind::Mouse, 100, 100},
        {Step::Down, 1, PointerKind::Mouse, 100, 100},
        {Step::Up, 4, PointerKind::Touch, 40, 40}},
       {"move 10,20", "press 10,20", "move 10,20", "release 10,20", "move nowhere"}},
      {"a press on the bars beside the stage is no press, and its moves are not followed",
       {{Step::Down, 5, PointerKind::Touch, 10, 40},
        {Step::Move, 5, PointerKind::Touch, 60, 40},
        {Step::Up, 5, PointerKind::Touch, 60, 40},
        {Step::Down, 6, PointerKind::Touch, 60, 40}},
       {"move 20,20", "press 20,20"}},
      {"only the main mouse button presses",
       {{Step::Down, 1, PointerKind::Mouse, 40, 40, 2}, {Step::Up, 1, PointerKind::Mouse, 40, 40, 2}},
       {}},
      {"a cancelled touch releases off every clip, and its late lift does nothing",
       {{Step::Down, 8, PointerKind::Touch, 40, 40},
        {Step::Cancel, 8},
        {Step::Up, 8, PointerKind::Touch, 40, 40}},
       {"move 10,20", "press 10,20", "move nowhere", "release nowhere"}},
      {"losing the focus lets go of a mouse press; a cancel of another pointer does not",
       {kMouseDown, {Step::Cancel, 9}, {Step::CancelAll}, {Step::CancelAll}},
       {"move 10,20", "press 10,20", "move nowhere", "release nowhere"}},
      {"after a cancel the next pointer may press",
       {{Step::Down, 8, PointerKind::Touch, 40, 40}, {Step::CancelAll}, {Step::Down, 9, PointerKind::Touch, 60, 60}},
       {"move 10,20", "press 10,20", "move nowhere", "release nowhere", "move 20,30", "press 20,30"}},
      // A lift the browser lost without a cancel: the next press of that kind takes over once the
      // held pointer has said nothing for the silent time; the old press lets go on no clip.
      {"a finger silent for the silent time gives way to the next finger",
       {{Step::Down, 1, PointerKind::Touch, 40, 40, 0, 1000}, {Step::Down, 2, PointerKind::Touch, 60, 60, 0, 1000 + kSilent}},
       {"move 10,20", "press 10,20", "move nowhere", "release nowhere", "move 20,30", "press 20,30"}},
      {"a finger silent a moment less keeps the pointer",
       {{Step::Down, 1, PointerKind::Touch, 40, 40, 0, 1000}, {Step::Down, 2, PointerKind::Touch, 60, 60, 0, 999 + kSilent}},
       {"move 10,20", "press 10,20"}},
      {"a finger that moved is silent from its move on",
       {{Step::Down, 1, PointerKind::Touch, 40, 40, 0, 0},
        {Step::Move, 1, PointerKind::Touch, 50, 40, 0, 5000},
        {Step::Down, 2, PointerKind::Touch, 80, 60, 0, 4999 + kSilent},
        {Step::Up, 1, PointerKind::Touch, 50, 40, 0, 4999 + kSilent}},
       {"move 10,20", "press 10,20", "move 15,20", "move 15,20", "release 15,20", "move nowhere"}},
      {"an ignored finger's moves keep no held finger alive",
       {{Step::Down, 1, PointerKind::Touch, 40, 40, 0, 0},
        {Step::Down, 2, PointerKind::Touch, 60, 60, 0, 1000},
        {Step::Move, 2, PointerKind::Touch, 70, 60, 0, 7000},
        {Step::Down, 3, PointerKind::Touch, 80, 60, 0, kSilent}},
       {"move 10,20", "press 10,20", "move nowhere", "release nowhere", "move 30,30", "press 30,30"}},
      {"a silent pen gives way to a pen; a press on the bars lets go of it and presses nothing",
       {{Step::Down, 3, PointerKind::Pen, 40, 40, 0, 0}, {Step::Down, 4, PointerKind::Pen, 10, 40, 0, kSilent}},
       {"move 10,20", "press 10,20", "move nowhere", "release nowhere"}},
      {"another kind is another hand: a mouse waits, however long a finger is silent",
       {{Step::Down, 5, PointerKind::Touch, 40, 40, 0, 0}, {Step::Down, 1, PointerKind::Mouse, 60, 60, 0, 10 * kSilent}},
       {"move 10,20", "press 10,20"}},
      {"the mouse that holds presses again: its release was lost, so the old press lets go at once",
       {kMouseDown, {Step::Down, 1, PointerKind::Mouse, 60, 60, 0, 50}, {Step::Up, 1, PointerKind::Mouse, 60, 60, 0, 90}},
       {"move 10,20", "press 10,20", "move nowhere", "release nowhere", "move 20,30", "press 20,30", "move 20,30",
        "release 20,30"}},
  };
  for (const Case& c : cases) {
    Recorded r;
    for (const Step& s : c.steps) {
      // Built for each step, though the two cancels don't use it; they take an id or nothing.
      const PointerSample sample{s.id, s.kind, {s.x, s.y}, s.button, s.at};
      switch (s.type) {
        case Step::Down: r.pointer.down(sample); break;
        case Step::Move: r.pointer.move(sample); break;
        case Step::Up: r.pointer.up(sample); break;
        case Step::Cancel: r.pointer.cancel(s.id); break;
        // Called twice in one case: the second call finds nothing held and must add no second
        // release.
        case Step::CancelAll: r.pointer.cancel_all(); break;
      }
    }
    EXPECT_EQ(r.calls, c.heard) << c.name;
    // A case whose last step is a Down may end with the pointer held, so it is left out of this
    // check. After any other last step the pointer has to be free.
    EXPECT_FALSE(r.pointer.holding() && c.steps.back().type != Step::Down) << c.name << ": still held";
  }
}

// The result of down() is what tells the caller whether the press was taken, so a refused press
// has to give false and leave the holder as it was.
TEST(WebPointer, SaysWhichPressItTookSoThePageCapturesOnlyThat) {
  Recorded r;
  EXPECT_TRUE(r.pointer.down({1, PointerKind::Touch, {40, 40}, 0}));
  EXPECT_TRUE(r.pointer.holding());
  // Neither sample gives a time, so no silence lies between the two presses and the first finger
  // keeps the pointer.
  EXPECT_FALSE(r.pointer.down({2, PointerKind::Touch, {60, 60}, 0})) << "a second finger";
  r.pointer.up({1, PointerKind::Touch, {40, 40}, 0});
  EXPECT_FALSE(r.pointer.holding());
  // Nothing is held by now, so only the place can refuse this press: x = 5 maps to -7.5, left of
  // the stage.
  EXPECT_FALSE(r.pointer.down({3, PointerKind::Mouse, {5, 40}, 0})) << "on the bars";
}
