#include "tools/content-check/movie_checker.hpp"

#include <cmath>
#include <variant>

#include "media/sdl/picture_library.hpp"
#include "tools/content-check/known_classes.hpp"
#include "tools/content-check/mp3_check.hpp"
#include "tools/content-check/package_file_check.hpp"

namespace content_check {

void MovieChecker::check() {
  for (const auto& [name, symbol] : view_.movie().symbols) {
    if (symbol.class_name.empty()) continue;
    if (!is_known_class(symbol.class_name)) {
      problem(&symbol, {}, "unknown class " + symbol.class_name + ": its clips show without behaviour");
      continue;
    }
    check_symbol(symbol);
  }
  if (has_exercise_) check_overlays();
  check_assets();
}

void MovieChecker::check_symbol(const media::Symbol& symbol) {
  const std::string& c = symbol.class_name;
  if (c == "mainScene_1") check_scene(symbol);
  else if (c == "MainIntro") check_intro(symbol);
  else if (c == "U1menu") check_menu(symbol);
  else if (c == "mainUnitTab_1" || c == "Story") check_tabs(symbol);
  else if (c == "WorkbookRoot") check_workbook_root(symbol);
  else if (c == "Main") check_pager(symbol);
  else if (c == "Symbol1copy_1") check_poster(symbol);
  else if (c == "ChoiceExercise") check_choice(symbol);
  else if (c == "MatchExercise") check_match(symbol);
  else if (c == "PickAllExercise") check_pick_all(symbol);
  // LauncherRoot addresses no child of its own.
}

void MovieChecker::check_assets() {
  for (const auto& [name, symbol] : view_.movie().symbols) {
    for (const auto& p : symbol.placements) {
      if (!p.graphic) continue;
      const auto* image = std::get_if<media::ImageGraphic>(p.graphic.get());
      if (!image || image->path.empty()) continue;  // a path outside the package: the reader says so
      auto read = media::read_package_file(package_, image->path, media::FileKind::Picture);
      if (!read.ok())
        problem(&symbol, p.name, "picture " + image->path + " " + media::describe_unusable(read.error));
      else if (std::string why = media::sdl::PictureLibrary::refusal(image->path, *read.bytes); !why.empty())
        problem(&symbol, p.name, "picture " + image->path + " can't be drawn: " + why);
    }
    for (const auto& sound : symbol.sounds) {
      if (sound.path.empty()) continue;  // outside the package: the reader says so
      const std::string what = "timeline sound " + sound.path + " of frame " + std::to_string(sound.frame) + " ";
      if (std::string why = file_problem(package_, sound.path, media::FileKind::Sound); !why.empty()) {
        problem(&symbol, {}, what + why);
        continue;
      }
      Mp3Verdict verdict = check_mp3_file(package_.file(sound.path), SoundUse::Streamed);
      if (verdict != Mp3Verdict::Ok) problem(&symbol, {}, what + "is " + std::string(describe(verdict)));
    }
  }
}

void MovieChecker::problem(const media::Symbol* symbol, std::string child, std::string message) {
  report_.add({view_.file(), symbol ? symbol->name : std::string(), std::move(child), std::move(message)});
}

const media::Placement* MovieChecker::need(const media::Symbol& owner, std::string_view name, int frame,
                                           std::string_view why, const std::string& shown_as) {
  const media::Placement* p = view_.child(owner, name, frame);
  if (!p) {
    problem(&owner, shown_as.empty() ? std::string(name) : shown_as,
            "missing on frame " + std::to_string(frame) + " (" + std::string(why) + ")");
  }
  return p;
}

const media::Symbol* MovieChecker::need_clip(const media::Symbol& owner, std::string_view name, int frame, int frames,
                                             std::string_view why, const std::string& shown_as) {
  const media::Placement* p = need(owner, name, frame, why, shown_as);
  if (!p) return nullptr;
  const std::string label = shown_as.empty() ? std::string(name) : shown_as;
  const media::Symbol* s = view_.symbol_of(*p);
  if (!s) {
    problem(&owner, label, "is a drawing, not a clip (" + std::string(why) + ")");
    return nullptr;
  }
  if (s->frame_count < frames) {
    problem(&owner, label,
            "has " + std::to_string(s->frame_count) + " frames, needs " + std::to_string(frames) + " (" +
                std::string(why) + ")");
  }
  return s;
}

void MovieChecker::need_text(const media::Symbol& owner, std::string_view name, int frame, std::string_view why,
                             const std::string& shown_as) {
  const media::Placement* p = need(owner, name, frame, why, shown_as);
  if (p && !MovieView::is_text_field(*p))
    problem(&owner, shown_as.empty() ? std::string(name) : shown_as,
            "is not a text field, so the text set on it does not show (" + std::string(why) + ")");
}

const media::Value* MovieChecker::setting(const media::Symbol& symbol, std::string_view name) const {
  auto it = symbol.settings.find(name);
  return it == symbol.settings.end() || it->second.is_null() ? nullptr : &it->second;
}

std::optional<int> MovieChecker::need_count(const media::Symbol& symbol, std::string_view name, int low, int high) {
  const media::Value* v = setting(symbol, name);
  const std::string range = std::to_string(low) + " to " + std::to_string(high);
  if (!v) {
    problem(&symbol, {}, "setting " + std::string(name) + " is missing (" + symbol.class_name + " needs a whole number " +
                             range + ")");
    return {};
  }
  const double d = v->as_number();
  if (!v->is_number() || d < low || d > high || d != std::floor(d)) {
    problem(&symbol, {}, "setting " + std::string(name) + " must be a whole number " + range);
    return {};
  }
  const int n = static_cast<int>(d);
  return n;
}

}  // namespace content_check
