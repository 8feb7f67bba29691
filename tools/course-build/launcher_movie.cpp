#include "tools/course-build/art.hpp"
#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/look.hpp"
#include "tools/course-build/movie_builder.hpp"
#include "tools/course-build/text_fit.hpp"

namespace coursebuild {

// The launcher: a calm title page with a bar that fills as the intro arrives. The preloader's
// frame p shows the bar at p percent: one keyed scale from 1 % on frame 1 to 100 % on frame 100.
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

  json bar = art::rect(0, 0, bar_w, bar_h, look::kLeaf, 20);
  art::on_frames(bar, 1, 100);
  bar["keys"] = {{{"frame", 1}, {"scale_x", 0.01}}, {{"frame", 100}, {"scale_x", 1.0}}};
  movie.add_symbol("Preloader", {{"frames", 100},
                                 {"children", {art::rect(0, 0, bar_w, bar_h, "#e3e8ee", 20, {look::kSea, 3}), bar}}});
  return movie.finish(launcher_name, "Root");
}

}  // namespace coursebuild
