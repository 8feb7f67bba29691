#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/content_package.hpp"
#include "media/value.hpp"
#include "tools/content-check/movie_view.hpp"
#include "tools/content-check/report.hpp"

namespace content_check {

// Checks one parsed movie against what its behaviour classes need: the named children each
// class addresses, settings that agree with those children, the library clips exercises
// create, and the sounds a poster plays.
class MovieChecker {
 public:
  MovieChecker(const media::ContentPackage& package, const MovieView& view, Report& report)
      : package_(package), view_(view), report_(report) {}

  void check();

 private:
  void check_symbol(const media::Symbol& symbol);
  // Shell screens.
  void check_scene(const media::Symbol& symbol);
  void check_intro(const media::Symbol& symbol);
  void check_menu(const media::Symbol& symbol);
  void check_menu_page(const media::Symbol& symbol, int page);
  void check_tabs(const media::Symbol& symbol);
  void check_workbook_root(const media::Symbol& symbol);
  void check_pager(const media::Symbol& symbol);
  // Exercises and the library clips they create.
  void check_exercise_buttons(const media::Symbol& symbol);
  void check_choice(const media::Symbol& symbol);
  void check_match(const media::Symbol& symbol);
  void check_pick_all(const media::Symbol& symbol);
  void check_overlays();
  // The poster and its sounds.
  void check_poster(const media::Symbol& symbol);
  void check_sound(const media::Symbol& symbol, const std::string& child, std::string_view relative,
                   std::string_view what);
  void check_assets();

  void problem(const media::Symbol* symbol, std::string child, std::string message);
  // A child that must exist on `frame`; reports it and returns null when it does not.
  const media::Placement* need(const media::Symbol& owner, std::string_view name, int frame,
                               std::string_view why, const std::string& shown_as = {});
  // A child that must be a clip with at least `frames` frames.
  const media::Symbol* need_clip(const media::Symbol& owner, std::string_view name, int frame, int frames,
                                 std::string_view why, const std::string& shown_as = {});
  void need_text(const media::Symbol& owner, std::string_view name, int frame, std::string_view why,
                 const std::string& shown_as = {});
  // A whole-number setting within [low, high]; reports it and returns nothing otherwise.
  std::optional<int> need_count(const media::Symbol& symbol, std::string_view name, int low, int high);
  const media::Value* setting(const media::Symbol& symbol, std::string_view name) const;

  const media::ContentPackage& package_;
  const MovieView& view_;
  Report& report_;
  bool has_exercise_ = false;
  bool has_choice_ = false;
  bool has_match_with_lines_ = false;
};

}  // namespace content_check
