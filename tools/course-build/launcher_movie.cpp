#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/look.hpp"
#include "tools/course-build/movie_parts.hpp"

namespace coursebuild {

// The launcher: a calm title page with a bar that fills as the intro arrives. The preloader's
// frame p shows the bar at p percent: one keyed scale from 1 % on frame 1 to 100 % on frame 100.
PackageMovie build_launcher(const Course& course, const std::string& launcher_name) {
  PackageMovie movie;
  movie.path = launcher_name;
  json doc = movie_document("Root");
  doc["stage"] = {{"width", look::stage_width}, {"height", look::stage_height}, {"fps", look::fps},
                  {"background", look::bars}};
  auto& symbols = doc["symbols"];
  symbols["Root"] = {{"class", "LauncherRoot"}, {"children", {place_symbol("mainScene_mc", "Scene", 0, 0)}}};

  const std::string& icon = course.pictures.at("launcher");
  movie.pictures.insert(icon);
  const double bar_w = 600, bar_h = 40;
  json scene = json::array();
  scene.push_back(place_shape(rect_shape(look::stage_width, look::stage_height, look::paper), 0, 0));
  scene.push_back(place_image(image_graphic(picture_path(icon), 220, 220), 530, 110));
  scene.push_back(place_text("", text_graphic(course.title, fitting_size(course.title, 64, 1000), look::ink, 1000, 90,
                                              "center", true),
                             140, 350));
  scene.push_back(place_symbol("preloader", "Preloader", (look::stage_width - bar_w) / 2, 490));
  scene.push_back(place_text("loadingTxt", text_graphic("0%", 40, look::ink, 300, 60, "center", true),
                             (look::stage_width - 300) / 2, 550));
  symbols["Scene"] = {{"class", "mainScene_1"}, {"children", scene}};

  json bar = place_shape(rect_shape(bar_w, bar_h, look::leaf, 20), 0, 0);
  bar["frames"] = {1, 100};
  bar["keys"] = {{{"frame", 1}, {"scale_x", 0.01}}, {{"frame", 100}, {"scale_x", 1.0}}};
  symbols["Preloader"] = {
      {"frames", 100},
      {"children",
       {place_shape(rect_shape(bar_w, bar_h, "#e3e8ee", 20, look::sea, 3), 0, 0), bar}}};
  movie.document = std::move(doc);
  return movie;
}

}  // namespace coursebuild
