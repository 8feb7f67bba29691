/*
 * Lets test code play the user on a real Stage: it opens movies, pumps loads, steps frames and
 * moves the pointer. Actions on a path find the clip by name, then a point where the stage would
 * really give it the event, and return false when there is none. The stage's clock moves in tick()
 * and advance(), not in the pointer actions.
 */
#include "media/testing/driver.hpp"

#include <cstdlib>
#include <deque>
#include <iostream>
#include <utility>

#include "media/movie_file.hpp"

namespace media::testing {

Driver::Driver(std::filesystem::path package_root, const std::function<void(ClassRegistry&)>& register_classes,
               PublisherSettings publisher)
    : package_(std::move(package_root)), sound_(&package_), movies_(package_) {
  const bool echo = std::getenv("COURSE_TEST_LOG") != nullptr;
  log_.set_sink([this, echo](std::string_view line) {
    log_lines_.emplace_back(line);
    if (echo) std::cerr << "log: " << line << "\n";
  });
  if (register_classes) register_classes(classes_);
  stage_ = std::make_unique<Stage>(StageServices{.publisher = std::move(publisher),
                                                 .package = package_,
                                                 .sound = sound_,
                                                 .platform = platform_,
                                                 .movies = movies_,
                                                 .classes = classes_,
                                                 .log = log_});
}

// The stage goes first: its destructor still cancels loads at movies_.
Driver::~Driver() { stage_.reset(); }

bool Driver::log_contains(std::string_view fragment) const {
  for (const auto& l : log_lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

Clip* Driver::open(std::string_view movie_path) {
  // Read at once, past movies_, so a movie opened this way needs no pumping.
  auto result = load_movie_file(package_, std::string(movie_path));
  for (const auto& w : result.warnings) log_.line(w);
  if (!result.movie) {
    log_.line("movie not loaded: " + result.error);
    return nullptr;
  }
  return stage_->show_root_movie(result.movie).get();
}

Clip* Driver::open_launcher() { return open(stage_->publisher().launcher_movie); }

void Driver::pump_loads() {
  movies_.pump();
  stage_->deliver_loads();
}

void Driver::settle(int max_steps) {
  // The bound ends the wait for a load that never finishes. The delivery after the loop also fails
  // refused paths, which movies_ never hears of.
  for (int i = 0; i < max_steps && movies_.busy(); ++i) pump_loads();
  stage_->deliver_loads();
}

void Driver::tick(int frames) {
  const double fps = stage_->settings().fps;
  for (int i = 0; i < frames; ++i) stage_->tick(1.0 / fps);
}

void Driver::advance(double seconds) {
  // Rounds up to whole frames: at 25 frames a second, 0.5 s is 12.5 and gives 13, while 2 s is 50
  // and stays 50, since the amount added is just under 1.
  const int frames = static_cast<int>(seconds * stage_->settings().fps + 0.999999);
  tick(frames);
}

namespace {
Clip* nearest_named(Clip& from, std::string_view name) {
  // Breadth first, so the match nearest to `from` wins; `from` itself is not compared.
  std::deque<Clip*> queue{&from};
  while (!queue.empty()) {
    Clip* c = queue.front();
    queue.pop_front();
    for (const auto& k : c->children()) {
      if (k->name() == name) return k.get();
      queue.push_back(k.get());
    }
  }
  return nullptr;
}
}  // namespace

Clip* Driver::find(std::string_view path) const {
  // An empty path is the root, and empty segments are skipped. A segment may lie several levels
  // down; when the nearest "a" has no "b" below it, "a/b" fails without trying another "a".
  Clip* cur = &stage_->root();
  while (cur && !path.empty()) {
    auto slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (!seg.empty()) cur = nearest_named(*cur, seg);
  }
  return cur;
}

bool Driver::showing(std::string_view path) const {
  Clip* c = find(path);
  if (!c) return false;
  // The ancestors must be visible too, and the climb must end at the stage's root. Alpha and being
  // covered are not looked at.
  for (Clip* p = c; p; p = p->parent()) {
    if (!p->visible()) return false;
    if (!p->parent() && p != &stage_->root()) return false;
  }
  return true;
}

int Driver::frame(std::string_view path) const {
  Clip* c = find(path);
  return c ? c->current_frame() : 0;
}

std::string Driver::text(std::string_view path) const {
  Clip* c = find(path);
  return c ? c->text() : std::string();
}

std::vector<std::string> Driver::child_names(std::string_view path) const {
  std::vector<std::string> out;
  if (Clip* c = find(path))
    for (const auto& k : c->children()) out.push_back(k->name());
  return out;
}

std::optional<Point> Driver::point_on(std::string_view path) const {
  Clip* c = find(path);
  if (!c) return std::nullopt;
  return point_on(*c);
}

std::optional<Point> Driver::point_on(const Clip& clip) const {
  const Clip* c = &clip;
  Rect b = c->stage_bounds();
  if (b.empty()) return std::nullopt;
  // A descendant as target counts, since events bubble from it up to the clip.
  auto takes = [&](Point p) {
    Clip* t = stage_->target_at(p);
    return t && (t == c || c->is_ancestor_of(t));
  };
  Point centre{b.x + b.width / 2, b.y + b.height / 2};
  if (takes(centre)) return centre;
  // When the centre does not serve, 11 by 11 inner points are tried: a box 120 wide from x = 0 is
  // probed at 10, 20 and so on to 110. A clip that shows only between them gives no point.
  const int n = 12;
  for (int i = 1; i < n; ++i)
    for (int j = 1; j < n; ++j) {
      Point p{b.x + b.width * i / n, b.y + b.height * j / n};
      if (takes(p)) return p;
    }
  return std::nullopt;
}

void Driver::move_to(Point p) { stage_->pointer_move(p); }
void Driver::press_at(Point p) { stage_->pointer_down(p); }
void Driver::release_at(Point p) { stage_->pointer_up(p); }
void Driver::click_at(Point p) {
  // No tick comes between, so two clicks in a row have the same clock time for the double-click
  // guard.
  press_at(p);
  release_at(p);
}

bool Driver::press(std::string_view path) {
  auto p = point_on(path);
  if (!p) return false;
  move_to(*p);
  press_at(*p);
  return true;
}

bool Driver::release(std::string_view path) {
  // Sought afresh, as the clip may have moved since the press; on failure the pointer stays down.
  auto p = point_on(path);
  if (!p) return false;
  release_at(*p);
  return true;
}

bool Driver::click(std::string_view path) {
  Clip* c = find(path);
  return c && click(*c);
}

bool Driver::click(const Clip& clip) {
  auto p = point_on(clip);
  if (!p) return false;
  move_to(*p);
  click_at(*p);
  return true;
}

bool Driver::roll_over(std::string_view path) {
  auto p = point_on(path);
  if (!p) return false;
  move_to(*p);
  return true;
}

void Driver::roll_out() { move_to({-100000, -100000}); }

bool Driver::drag_by(std::string_view path, double dx, double dy) {
  auto p = point_on(path);
  if (!p) return false;
  drag_from(*p, {dx, dy});
  return true;
}

void Driver::drag_from(Point p, Point d) {
  move_to(p);
  press_at(p);
  // With d.x = 100 the moves go to 25, 50, 75 and 100 from the start, and the release is at the
  // last point.
  const int steps = 4;
  for (int i = 1; i <= steps; ++i) move_to({p.x + d.x * i / steps, p.y + d.y * i / steps});
  release_at({p.x + d.x, p.y + d.y});
}

bool Driver::drag_onto(std::string_view path, std::string_view target_path) {
  Clip* c = find(path);
  Clip* t = find(target_path);
  return c && t && drag_onto(*c, *t);
}

bool Driver::drag_onto(const Clip& clip, const Clip& target) {
  Rect a = clip.stage_bounds(), b = target.stage_bounds();
  auto p = point_on(clip);
  if (a.empty() || b.empty() || !p) return false;
  // The shift runs from centre to centre, wherever the clip is grabbed: with centres at x = 60 and
  // 260, a grab at 45 is released at 245.
  drag_from(*p, {(b.x + b.width / 2) - (a.x + a.width / 2), (b.y + b.height / 2) - (a.y + a.height / 2)});
  return true;
}

}  // namespace media::testing
