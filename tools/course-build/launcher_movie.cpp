#include "tools/course-build/art.hpp"
#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/look.hpp"
#include "tools/course-build/movie_builder.hpp"
#include "tools/course-build/text_fit.hpp"

namespace coursebuild {

// The launcher: a calm title page with a bar that fills as the intro arrives. The preloader's
// frame p shows the bar at p percent: its middle's keyed scale runs from 1 % on frame 1 to
// 100 % on frame 100.
PackageMovie build_launcher(const Course& course, const std::string& launcher_name) {
  MovieBuilder movie;
  movie.set_stage({{"width", look::kStageWidth}, {"height", look::kStageHeight}, {"fps", look::kFps},
                   {"background", look::kBars}});
  movie.add_symbol("Root", {{"class", "LauncherRoot"}, {"children", {art::instance("mainScene_mc", "Scene", 0, 0)}}});

  const double bar_w = 600, bar_h = 40;
  const double title_size = fitting_text_size(course.title, 1000, 90, 64, 12, true);
  json scene = json::array();
  scene.push_back(art::rect(0, 0, look::kStageWidth, look::kStageHeight, look::kPaper));
  scene.push_back(art::image(530, 110, 220, 220, movie.picture(course.pictures.at("launcher"))));
  scene.push_back(art::text(140, 350, 1000, 90, course.title, {title_size, look::kInk, art::Align::Center, true}));
  scene.push_back(art::instance("preloader", "Preloader", (look::kStageWidth - bar_w) / 2, 490));
  scene.push_back(art::named(art::text((look::kStageWidth - 300) / 2, 550, 300, 60, "0%", {40, look::kInk, art::Align::Center, true}),
                             "loadingTxt"));
  movie.add_symbol("Scene", {{"class", "mainScene_1"}, {"children", scene}});

  // The bar is a pill inside the track's outline, of its height less the outline on each side,
  // so at no percentage does a corner of it poke out of the track's round ends: a round cap on
  // each end, and between them a straight middle whose keyed scale grows from 1 % on frame 1 to
  // 100 % on frame 100, with the right cap keyed to ride on its end.
  const double outline = 3, cap = bar_h - 2 * outline, travel = bar_w - 2 * outline - cap;
  json left_cap = art::ellipse(outline, outline, cap, cap, look::kLeaf);
  json right_cap = art::ellipse(outline + travel * 0.01, outline, cap, cap, look::kLeaf);
  json middle = art::rect(outline + cap / 2, outline, travel, cap, look::kLeaf);
  art::on_frames(right_cap, 1, 100);
  art::on_frames(middle, 1, 100);
  right_cap["keys"] = {{{"frame", 1}, {"x", outline + travel * 0.01}}, {{"frame", 100}, {"x", outline + travel}}};
  middle["keys"] = {{{"frame", 1}, {"scale_x", 0.01}}, {{"frame", 100}, {"scale_x", 1.0}}};
  const json track = art::rect(0, 0, bar_w, bar_h, "#e3e8ee", bar_h / 2, {look::kSea, outline});
  movie.add_symbol("Preloader", {{"frames", 100}, {"children", {track, left_cap, right_cap, middle}}});
  return movie.finish(launcher_name, "Root");
}

}  // namespace coursebuild
