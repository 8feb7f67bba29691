/*
 * Walks the symbols of one movie and reports what its behaviours, pictures or sounds would stumble
 * on. A symbol with a class is looked up in the program's registry, and its contract then drives
 * the general checks, the rules special to the class and the check of its declared sounds.
 * Pictures and timeline sounds get a pass of their own over all symbols, with or without a class.
 * The findings made here go through one helper, which adds the movie's file name.
 */
#include "tools/content-check/movie_checker.hpp"

#include <variant>

#include "exercises/choice_exercise.hpp"
#include "exercises/match_exercise.hpp"
#include "exercises/pick_all_exercise.hpp"
#include "media/sdl/picture_library.hpp"
#include "poster/talking_poster.hpp"
#include "shell/review_screen.hpp"
#include "shell/tab_screen.hpp"
#include "shell/unit_titles.hpp"
#include "tools/content-check/course_classes.hpp"
#include "tools/content-check/mp3_check.hpp"
#include "tools/content-check/package_file_check.hpp"

namespace content_check {

void MovieChecker::check() {
  for (const auto& [name, symbol] : view_.movie().symbols) {
    if (symbol.class_name.empty()) continue;
    const media::BehaviourContract* contract = course_classes().contract(symbol.class_name);
    // An unknown class ends the class checks of this symbol, because they all need a contract. Its
    // pictures and timeline sounds are still covered by check_assets.
    if (!contract) {
      problem(&symbol, {}, "unknown class " + symbol.class_name + ": its clips show without behaviour");
      continue;
    }
    check_contract(symbol, *contract);
    check_class_rules(symbol, *contract);
    check_declared_sounds(symbol, *contract);
  }
  check_assets();
  check_long_sounds();
}

// Maps a class name to the method that checks it, built once on first use. The names come from the
// contracts, and both kinds of tab screen share one method. A new rule needs the signature of
// ClassRule and an entry here.
const std::map<std::string, MovieChecker::ClassRule, std::less<>>& MovieChecker::class_rules() {
  static const std::map<std::string, ClassRule, std::less<>> rules = {
      {course::TabScreen::contract().class_name, &MovieChecker::check_tab_movies},
      {course::ReviewScreen::contract().class_name, &MovieChecker::check_tab_movies},
      {course::ChoiceExercise::contract().class_name, &MovieChecker::check_choice},
      {course::MatchExercise::contract().class_name, &MovieChecker::check_match},
      {course::PickAllExercise::contract().class_name, &MovieChecker::check_pick_all},
      {course::TalkingPoster::contract().class_name, &MovieChecker::check_poster},
  };
  return rules;
}

bool MovieChecker::has_class_rules(std::string_view class_name) { return class_rules().count(class_name) != 0; }

void MovieChecker::check_class_rules(const media::Symbol& symbol, const media::BehaviourContract& contract) {
  // The unit titles are checked for any class that declares the setting, so a class needs no entry
  // in the table for that.
  if (contract.setting(course::kUnitTitlesSetting)) check_unit_titles(symbol);
  if (auto rule = class_rules().find(contract.class_name); rule != class_rules().end()) (this->*rule->second)(symbol, contract);
}

void MovieChecker::check_assets() {
  for (const auto& [name, symbol] : view_.movie().symbols) {
    for (const auto& p : symbol.placements) {
      if (!p.graphic) continue;
      const auto* image = std::get_if<media::ImageGraphic>(p.graphic.get());
      if (!image || image->path.empty()) continue;  // a path outside the package: the reader says so
      // Reading and decoding fail separately: first the file must be readable from the package,
      // then the library must accept its bytes. The else keeps it to one problem for each picture.
      auto read = media::read_package_file(package_, image->path, media::FileKind::Picture);
      if (!read.ok())
        problem(&symbol, p.name, "picture " + image->path + " " + media::describe_unusable(read.error));
      else if (std::string why = media::sdl::PictureLibrary::refusal(image->path, *read.bytes); !why.empty())
        problem(&symbol, p.name, "picture " + image->path + " can't be drawn: " + why);
    }
    for (const auto& sound : symbol.sounds) {
      if (sound.path.empty()) continue;  // outside the package: the reader says so
      const std::string what = "timeline sound " + sound.path + " of frame " + std::to_string(sound.frame) + " ";
      // An unusable file is reported with its reason and skipped, so the MP3 check below sees only
      // files that passed this one.
      if (std::string why = file_problem(package_, sound.path, media::FileKind::Sound); !why.empty()) {
        problem(&symbol, {}, what + why);
        continue;
      }
      Mp3Verdict verdict = check_mp3_file(package_.file(sound.path), SoundUse::Streamed);
      if (verdict != Mp3Verdict::Ok) problem(&symbol, {}, what + "is " + std::string(describe(verdict)));
    }
  }
}

// A null symbol leaves the name empty, for a problem that belongs to the movie as a whole.
void MovieChecker::problem(const media::Symbol* symbol, std::string child, std::string message) {
  report_.add({view_.file(), symbol ? symbol->name : std::string(), std::move(child), std::move(message)});
}

// Returns the placement, or reports its absence and returns null, so a caller only has to skip
// what depends on it. shown_as replaces the plain name in the report when it isn't empty.
const media::Placement* MovieChecker::need_placement(const media::Symbol& owner, std::string_view name, int frame,
                                                     std::string_view why, const std::string& shown_as) {
  const media::Placement* p = view_.child(owner, name, frame);
  if (!p) {
    problem(&owner, shown_as.empty() ? std::string(name) : shown_as,
            "missing on frame " + std::to_string(frame) + " (" + std::string(why) + ")");
  }
  return p;
}

// A setting that is present but null counts as missing, so callers need to test one pointer only.
// The pointer leads into the symbol's own settings and is valid as long as they are.
const media::Value* MovieChecker::setting(const media::Symbol& symbol, std::string_view name) const {
  auto it = symbol.settings.find(name);
  return it == symbol.settings.end() || it->second.is_null() ? nullptr : &it->second;
}

}  // namespace content_check
