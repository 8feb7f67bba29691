#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "media/content_package.hpp"
#include "media/movie.hpp"
#include "tools/content-check/report.hpp"

namespace content_check {

// Checks that the package holds every movie the screens load, by the paths they use, and that
// each of those movies has the clip its loader hands over to.
class LayoutChecker {
 public:
  using Movies = std::map<std::string, std::shared_ptr<const media::Movie>, std::less<>>;

  // `present` holds every movie path found (parsed or not), `movies` the ones that parsed.
  LayoutChecker(const media::ContentPackage& package, const std::set<std::string, std::less<>>& present,
                const Movies& movies, std::string launcher, Report& report)
      : package_(package), present_(present), movies_(movies), launcher_(std::move(launcher)), report_(report) {}

  void check();

 private:
  // Reports a missing movie; returns the movie when it is there and parsed.
  const media::Movie* need_movie(const std::string& path, std::string_view role);
  void need_root_class(const std::string& path, std::string_view class_name);
  void need_root_child(const std::string& path, std::string_view child, std::string_view class_name);
  void need_poster_clip(const std::string& path);
  void check_unit_tab(const std::string& path, bool hides_the_unit_without_workbook);
  void check_songs_screen();
  // The course's own unit titles carried by some of the menu and the unit tab screens but not
  // by all: a unit's title would change between its button and its screen.
  void check_unit_titles_carried();
  // The symbol of the root's child `child` of a parsed movie; null when there is none.
  const media::Symbol* screen_clip(const std::string& path, std::string_view child) const;

  const media::ContentPackage& package_;
  const std::set<std::string, std::less<>>& present_;
  const Movies& movies_;
  std::string launcher_;
  Report& report_;
};

}  // namespace content_check
