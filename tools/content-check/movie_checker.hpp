#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "media/behaviour_contract.hpp"
#include "media/content_package.hpp"
#include "media/value.hpp"
#include "tools/content-check/movie_view.hpp"
#include "tools/content-check/report.hpp"

namespace content_check {

// Checks one parsed movie against what its behaviour classes declare (the named children
// each class addresses, its settings, frames, library clips and sounds), and against the few
// rules a declaration can't say: settings that agree with the children.
class MovieChecker {
 public:
  MovieChecker(const media::ContentPackage& package, const MovieView& view, Report& report)
      : package_(package), view_(view), report_(report) {}

  void check();

  // Whether the checker holds rules of its own for the class (every exercise kind needs some:
  // its answer key must agree with its children).
  static bool has_class_rules(std::string_view class_name);

 private:
  // The declaration of the symbol's class.
  void check_contract(const media::Symbol& symbol, const media::BehaviourContract& contract);
  void check_setting_need(const media::Symbol& symbol, const media::SettingNeed& need);
  // " 0 to 100000": the declared range of a number as report lines give it; empty for any.
  static std::string range_text(const media::SettingNeed& need);
  void check_child_need(const media::Symbol& owner, const media::BehaviourContract& contract,
                        const media::ChildNeed& need, const std::string& shown_prefix);
  void check_child_kind(const media::Symbol& owner, const media::Placement& placement, const media::ChildNeed& need,
                        const media::BehaviourContract& contract, const std::string& shown);
  void check_library_need(const media::LibraryNeed& need);
  // The sounds the class plays by paths of its own: each in the package and playable.
  void check_declared_sounds(const media::Symbol& symbol, const media::BehaviourContract& contract);
  // The numbers of the members of a numbered family that the clip holds on the family's first
  // frame: an open family's as far as they run without a gap; a grid's none.
  std::vector<int> present_members(const media::Symbol& owner, const media::BehaviourContract& contract,
                                   const media::ChildNeed& need) const;
  // A count as the behaviour reads it: fixed, or a setting's valid value or declared default.
  std::optional<int> member_count(const media::Symbol& symbol, const media::BehaviourContract& contract,
                                  const media::MemberCount& count) const;
  bool flag_on(const media::Symbol& symbol, const media::BehaviourContract& contract, const std::string& name) const;

  // Rules beyond the declarations, by class: the rules of a class whose declaration can't say
  // everything its behaviour trips on.
  void check_class_rules(const media::Symbol& symbol, const media::BehaviourContract& contract);
  using ClassRule = void (MovieChecker::*)(const media::Symbol&, const media::BehaviourContract&);
  static const std::map<std::string, ClassRule, std::less<>>& class_rules();

  void check_tab_movies(const media::Symbol& symbol, const media::BehaviourContract& contract);
  // The course's own unit titles of a menu or a unit tab screen, read as the screen reads them.
  void check_unit_titles(const media::Symbol& symbol);
  // A text field a screen writes a unit's title in, and where it lies below the screen's clip.
  struct TitleField {
    int unit;
    std::string path;
    const media::TextGraphic* field;
  };
  std::vector<TitleField> menu_title_fields(const media::Symbol& menu) const;
  std::vector<TitleField> tab_title_fields(const media::Symbol& tab) const;
  void check_choice(const media::Symbol& symbol, const media::BehaviourContract& contract);
  void check_match(const media::Symbol& symbol, const media::BehaviourContract& contract);
  void check_pick_all(const media::Symbol& symbol, const media::BehaviourContract& contract);
  void check_poster(const media::Symbol& symbol, const media::BehaviourContract& contract);
  void check_sound(const media::Symbol& symbol, const std::string& child, std::string_view relative,
                   std::string_view what);
  void check_assets();
  // Long sounds that start together, of which the player streams only one.
  void check_long_sounds();
  // The sounds that start when a clip of the symbol enters the frame, its new children's first.
  // Every symbol entered on its first frame is put in `entered`.
  void sounds_on_entry(const media::Symbol& symbol, int frame, int depth, std::vector<std::string>& out,
                       std::set<const media::Symbol*>& entered);
  // Whether the sound is too long to be played whole, so that it can only stream.
  bool streams_only(const std::string& path);

  void problem(const media::Symbol* symbol, std::string child, std::string message);
  // A child that must exist on `frame`; reports it and returns null when it does not.
  const media::Placement* need_placement(const media::Symbol& owner, std::string_view name, int frame,
                                         std::string_view why, const std::string& shown_as = {});
  const media::Value* setting(const media::Symbol& symbol, std::string_view name) const;

  const media::ContentPackage& package_;
  const MovieView& view_;
  Report& report_;
  // Library symbols already checked: many exercises of a movie share one `Good`.
  std::set<std::string> library_checked_;
  bool wrong_reveal_reported_ = false;
  std::map<std::string, bool> streams_only_;
};

}  // namespace content_check
