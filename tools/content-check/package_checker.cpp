#include "tools/content-check/package_checker.hpp"

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "media/content_package.hpp"
#include "media/movie_file.hpp"
#include "tools/content-check/cost_checker.hpp"
#include "tools/content-check/package_file_check.hpp"
#include "tools/content-check/layout_checker.hpp"
#include "tools/content-check/movie_checker.hpp"
#include "tools/content-check/movie_view.hpp"

namespace content_check {
namespace {

// Package-relative movie paths without extension, sorted, so reports come out in one order.
// Everything named like a movie counts, whatever it is (a link, a folder, a pipe): the player
// would try to load it, and the check says why it can't. Links to folders are not followed.
std::vector<std::string> find_movies(const std::filesystem::path& root, Report& report) {
  std::vector<std::string> paths;
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(root, std::filesystem::directory_options::skip_permission_denied, ec);
  if (ec) {
    report.add({{}, {}, {}, "cannot read the package folder " + root.string() + ": " + ec.message()});
    return paths;
  }
  const std::string extension(media::ContentPackage::kMovieExtension);
  for (auto end = std::filesystem::recursive_directory_iterator(); it != end; it.increment(ec)) {
    if (ec) break;
    if (it->path().extension() != extension) continue;
    // Lexically: resolving the path would follow a link to wherever it points.
    std::string relative = it->path().lexically_relative(root).generic_string();
    if (relative.empty()) continue;
    paths.push_back(relative.substr(0, relative.size() - extension.size()));
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The reader's "file:line:column: reason" (or "file: reason") after "does not parse", the file
// left out since the report's line starts with it: " at line 3, column 5: reason".
std::string parse_failure_place(const std::string& file, const std::string& error) {
  if (error.rfind(file + ":", 0) != 0) return ": " + error;
  std::string rest = error.substr(file.size() + 1);
  const auto first = rest.find(':');
  const auto second = first == std::string::npos ? std::string::npos : rest.find(':', first + 1);
  auto digits = [](std::string_view t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (second != std::string::npos && digits(std::string_view(rest).substr(0, first)) &&
      digits(std::string_view(rest).substr(first + 1, second - first - 1)))
    return " at line " + rest.substr(0, first) + ", column " + rest.substr(first + 1, second - first - 1) + ":" +
           rest.substr(second + 1);
  return ":" + rest;
}

}  // namespace

Report PackageChecker::run() {
  Report report;
  media::ContentPackage package(root_);
  std::set<std::string, std::less<>> present;
  LayoutChecker::Movies movies;
  CostChecker costs(package, report);

  for (const std::string& path : find_movies(root_, report)) {
    present.insert(path);
    ++movies_read_;
    const std::string file = path + std::string(media::ContentPackage::kMovieExtension);
    if (std::string problem = file_problem(package, file, media::FileKind::Movie); !problem.empty()) {
      report.add({file, {}, {}, problem});
      continue;
    }
    media::MovieFileResult result = media::load_movie_file(package, path);
    // Pictures and sounds that can't be used are reported by the movie check, with their symbol.
    std::set<std::string> asset_lines;
    for (const auto& asset : result.unusable_assets)
      asset_lines.insert(file + ": " + media::unusable_file(asset.path, asset.why));
    for (const auto& warning : result.warnings) {
      if (asset_lines.count(warning)) continue;
      std::string_view text = warning;
      if (text.substr(0, file.size() + 2) == file + ": ") text.remove_prefix(file.size() + 2);
      report.add({file, {}, {}, std::string(text)});
    }
    if (!result.movie) {
      if (result.cost && !result.cost->refusal().empty())
        costs.refused(file, *result.cost, result.error);
      else
        report.add({file, {}, {}, "does not parse" + parse_failure_place(file, result.error)});
      continue;
    }
    MovieView view(*result.movie, file);
    MovieChecker(package, view, report).check();
    movies.emplace(path, std::move(result.movie));
  }

  const std::size_t before_layout = report.problems().size();
  LayoutChecker(package, present, movies, launcher_, report).check();
  report.count_as_layout_from(before_layout);

  // Every screen is drawn under the launcher's stage settings.
  media::StageSettings stage;
  if (auto launcher = movies.find(launcher_); launcher != movies.end() && launcher->second->stage)
    stage = *launcher->second->stage;
  for (const auto& [path, movie] : movies)
    costs.measure(path + std::string(media::ContentPackage::kMovieExtension), movie, stage);
  costs_ = costs.figures();
  std::sort(costs_.begin(), costs_.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
  return report;
}

}  // namespace content_check
