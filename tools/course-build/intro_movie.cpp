#include "tools/course-build/art.hpp"
#include "tools/course-build/button_art.hpp"
#include "tools/course-build/course_movies.hpp"
#include "tools/course-build/look.hpp"
#include "tools/course-build/movie_builder.hpp"
#include "tools/course-build/text_fit.hpp"

namespace coursebuild {

// The intro: a picture, the course's title, a big start button and a strip with two links.
// Each animated element is drawn around its own origin, so that stretching it from scale 0
// grows it from its middle. The strip starts clear because the intro fades it in.
PackageMovie build_intro(const Course& course) {
  MovieBuilder movie;
  movie.add_symbol("Root", {{"children", {art::instance("mainIntro_mc", "Intro", 0, 0)}}});

  auto on_first = [](json placement) { return art::on_frames(placement, 1, 1); };
  constexpr double kHorizon = 520;
  json sky = on_first(art::rect(0, 0, look::kStageWidth, look::kStageHeight, "#dff3ff"));
  json grass = on_first(art::rect(0, kHorizon, look::kStageWidth, look::kStageHeight - kHorizon, "#d8f0c8"));
  json calm = art::rect(0, 0, look::kStageWidth, look::kStageHeight, look::kPaper);
  art::on_frames(calm, 2, 2);
  // The title and the subtitle under it end above the horizon, and above the Start button
  // at the largest scale its elastic growth reaches (about 1.37 times, up to y 516).
  json image = on_first(art::instance("intro_image", "IntroImage", 640, 240));
  json title = on_first(art::instance("introTitle", "IntroTitle", 640, 440));
  json skip = on_first(art::instance("skip_btn", "SkipButton", 640, 585));
  json contact = on_first(art::instance("countact_mc", "Contact", 0, 0));
  contact["alpha"] = 0;
  movie.add_symbol("Intro", {{"class", "MainIntro"},
                             {"frames", 2},
                             {"children", {sky, grass, calm, image, title, skip, contact}}});

  // The picture: pictures of the course around a big one, spanning y -190..130.
  const auto& pics = course.intro_pictures;
  json art_children = json::array();
  const double positions[][3] = {{-160, -190, 320}, {-380, -60, 170}, {210, -60, 170}, {-520, -180, 120}, {400, -180, 120}};
  for (std::size_t i = 0; i < pics.size() && i < 5; ++i)
    art_children.push_back(art::image(positions[i][0], positions[i][1], positions[i][2], positions[i][2],
                                      movie.picture(pics[i])));
  movie.add_symbol("IntroImage", {{"children", art_children}});

  const double title_size = fitting_text_size(course.title, 1100, 90, 72, 12, true);
  const double subtitle_size = fitting_text_size(course.subtitle, 1000, 50, 38, 12);
  movie.add_symbol("IntroTitle",
                   {{"children",
                     {art::text(-550, -70, 1100, 90, course.title, {title_size, look::kInk, art::Align::Center, true}),
                      art::text(-500, 22, 1000, 50, course.subtitle, {subtitle_size, look::kSea, art::Align::Center, false})}}});

  ButtonLook start{"Start", "", 280, 96, look::kLeaf, look::kLeafDark, look::kWhite, 48};
  json start_art = button_children(start, movie);
  start_art.push_back(art::polygon(80, -20, {{0, 0}, {34, 20}, {0, 40}}, look::kWhite));
  start_art[1]["x"] = -120;  // the label sits left of the arrow
  start_art[1]["text"]["width"] = 200;
  movie.add_symbol("SkipButton", {{"children", start_art}});

  ButtonLook web{"Our website", course.pictures.at("website"), 320, 64, look::kWhite, look::kSea, look::kInk, 30};
  web.centred = false;
  ButtonLook mail{"Write to us", course.pictures.at("email"), 320, 64, look::kWhite, look::kSea, look::kInk, 30};
  mail.centred = false;
  movie.add_symbol("WebsiteLink", {{"children", button_children(web, movie)}});
  movie.add_symbol("AboutLink", {{"children", button_children(mail, movie)}});
  movie.add_symbol("Contact", {{"children",
                                {art::instance("website_mc", "WebsiteLink", 40, 644),
                                 art::instance("aboutus_mc", "AboutLink", 920, 644)}}});
  return movie.finish("intro", "Root");
}

}  // namespace coursebuild
