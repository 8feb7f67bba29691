/*
 * Resolves a slash-separated path of names to a clip and describes that clip as JSON for a browser
 * test. The report takes the clip's bounds on the stage, maps them through the viewport to CSS
 * pixels, then probes the stage's own hit test for a point that reaches the clip. Nothing is kept
 * between calls, so each answer reflects the stage as it stands.
 */
#include "web/clip_report.hpp"

#include <deque>
#include <optional>

#include <nlohmann/json.hpp>

#include "media/clip.hpp"
#include "media/stage.hpp"
#include "media/symbol.hpp"

namespace media::web {

namespace {

// `from` itself is never matched, so "a/a" needs one "a" inside another. At equal depth the
// earlier parent's children win.
Clip* nearest_named(Clip& from, std::string_view name) {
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

// The walk must end at this stage's root: a clip in a detached tree is not showing, even with
// every parent visible.
bool showing(const Stage& stage, const Clip& clip) {
  const Clip* p = &clip;
  for (; p->parent(); p = p->parent())
    if (!p->visible()) return false;
  return p == &stage.root() && p->visible();
}

// A point of the clip's bounds where a press reaches it (or something inside it), as the test
// driver picks one: the centre, else the first of a grid that does.
std::optional<Point> press_point(const Stage& stage, const Clip& clip) {
  const Rect b = clip.stage_bounds();
  if (b.empty()) return std::nullopt;
  auto takes = [&](Point p) {
    Clip* t = stage.target_at(p);
    return t && (t == &clip || clip.is_ancestor_of(t));
  };
  const Point centre{b.x + b.width / 2, b.y + b.height / 2};
  if (takes(centre)) return centre;
  constexpr int kSteps = 12;
  // Only interior points are tried, 11 by 11, column by column: a width of 120 gives offsets 10 to
  // 110.
  for (int i = 1; i < kSteps; ++i)
    for (int j = 1; j < kSteps; ++j) {
      const Point p{b.x + b.width * i / kSteps, b.y + b.height * j / kSteps};
      if (takes(p)) return p;
    }
  return std::nullopt;
}

}  // namespace

Clip* find_clip(const Stage& stage, std::string_view path) {
  Clip* cur = &stage.root();
  while (cur && !path.empty()) {
    const auto slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty segments are skipped, so an empty path gives the root. There is no backtracking: "a/b"
    // fails when the nearest "a" holds no "b", even if another does.
    if (!segment.empty()) cur = nearest_named(*cur, segment);
  }
  return cur;
}

std::string clip_report_json(const Stage& stage, std::string_view path, const Viewport& viewport,
                             double device_pixel_ratio) {
  const Clip* clip = find_clip(stage, path);
  if (!clip) return "null";
  const double dpr = device_pixel_ratio > 0 ? device_pixel_ratio : 1;
  // With scale 1.5, x 100 and ratio 2, stage x 40 lands at 40 * 0.75 + 50 = 80.
  const Transform to_page{viewport.scale / dpr, viewport.scale / dpr, viewport.x / dpr, viewport.y / dpr};
  Rect bounds = clip->stage_bounds();
  // A clip with nothing to measure is reported as a zero-sized box at its own origin, and gets no
  // press point.
  if (bounds.empty()) {
    const Point at = clip->local_to_stage({0, 0});
    bounds = {at.x, at.y, 0, 0};
  }
  const Rect page = to_page.apply(bounds);
  nlohmann::json out = {{"x", page.x},
                        {"y", page.y},
                        {"width", page.width},
                        {"height", page.height},
                        {"frame", clip->current_frame()},
                        {"visible", showing(stage, *clip)},
                        {"text", clip->text()}};
  if (const Symbol* symbol = clip->symbol())
    for (const auto& [label, frame] : symbol->labels)
      if (frame == clip->current_frame()) {
        out["label"] = label;
        break;
      }
  if (auto p = press_point(stage, *clip)) {
    const Point on_page = to_page.apply(*p);
    out["pressX"] = on_page.x;
    out["pressY"] = on_page.y;
  }
  // Content's texts are outside input: a byte that is not UTF-8 is replaced, never thrown on.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace media::web
