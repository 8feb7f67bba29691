#include "tools/course-build/button_art.hpp"
#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/look.hpp"

namespace coursebuild {

// The intro: a picture, the course's title, a big start button and a strip with two links.
// Each animated element is drawn around its own origin, so that stretching it from scale 0
// grows it from its middle. The strip starts clear because the intro fades it in.
PackageMovie build_intro(const Course& course) {
  PackageMovie movie;
  movie.path = "intro";
  json doc = movie_document("Root");
  auto& symbols = doc["symbols"];
  symbols["Root"] = {{"children", {place_symbol("mainIntro_mc", "Intro", 0, 0)}}};

  json sky = place_shape(rect_shape(look::stage_width, look::stage_height, "#dff3ff"), 0, 0);
  sky["frames"] = 1;
  json grass = place_shape(rect_shape(look::stage_width, 200, "#d8f0c8"), 0, 520);
  grass["frames"] = 1;
  json calm = place_shape(rect_shape(look::stage_width, look::stage_height, look::paper), 0, 0);
  calm["frames"] = 2;
  json image = place_symbol("intro_image", "IntroImage", 640, 250);
  image["frames"] = 1;
  json title = place_symbol("introTitle", "IntroTitle", 640, 455);
  title["frames"] = 1;
  json skip = place_symbol("skip_btn", "SkipButton", 640, 585);
  skip["frames"] = 1;
  json contact = place_symbol("countact_mc", "Contact", 0, 0);
  contact["frames"] = 1;
  contact["alpha"] = 0;
  symbols["Intro"] = {{"class", "MainIntro"}, {"frames", 2}, {"children", {sky, grass, calm, image, title, skip, contact}}};

  // The picture: a rainbow with pictures of the course around it, spanning y -190..140.
  const auto& pics = course.intro_pictures;
  json art = json::array();
  const double positions[][3] = {{-160, -190, 320}, {-380, -60, 170}, {210, -60, 170}, {-520, -180, 120}, {400, -180, 120}};
  for (std::size_t i = 0; i < pics.size() && i < 5; ++i) {
    movie.pictures.insert(pics[i]);
    art.push_back(place_image(image_graphic(picture_path(pics[i]), positions[i][2], positions[i][2]),
                              positions[i][0], positions[i][1]));
  }
  symbols["IntroImage"] = {{"children", art}};

  symbols["IntroTitle"] = {
      {"children",
       {place_text("", text_graphic(course.title, fitting_size(course.title, 72, 1100), look::ink, 1100, 90, "center", true),
                   -550, -70),
        place_text("", text_graphic(course.subtitle, fitting_size(course.subtitle, 38, 1000), look::sea, 1000, 50),
                   -500, 22)}}};

  ButtonLook start{"Start", "", 280, 96, look::leaf, look::leaf_dark, look::white, 48};
  json start_art = button_children(start, movie.pictures);
  start_art.push_back(place_shape(polygon_shape({{0, 0}, {34, 20}, {0, 40}}, look::white), 80, -20));
  start_art[1]["x"] = -120;  // the label sits left of the arrow
  start_art[1]["text"]["width"] = 200;
  symbols["SkipButton"] = {{"children", start_art}};

  ButtonLook web{"Our website", course.pictures.at("website"), 320, 64, look::white, look::sea, look::ink, 30};
  web.centred = false;
  ButtonLook mail{"Write to us", course.pictures.at("email"), 320, 64, look::white, look::sea, look::ink, 30};
  mail.centred = false;
  symbols["WebsiteLink"] = {{"children", button_children(web, movie.pictures)}};
  symbols["AboutLink"] = {{"children", button_children(mail, movie.pictures)}};
  symbols["Contact"] = {
      {"children", {place_symbol("website_mc", "WebsiteLink", 40, 644), place_symbol("aboutus_mc", "AboutLink", 920, 644)}}};
  movie.document = std::move(doc);
  return movie;
}

}  // namespace coursebuild
