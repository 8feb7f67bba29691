// Every workbook and review of a full course reads as a movie, names only the pictures it was
// given, and has the parts the pager and the exercises create or address by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/pages/course_fixture.hpp"
#include "tools/course-build/pages/button_symbols.hpp"
#include "tools/course-build/pages/exercise_parts.hpp"

namespace pagestest {
namespace {

class PageDocuments : public EveryCourse {};
INSTANTIATE_TEST_SUITE_P(Courses, PageDocuments, ::testing::Values("synthetic", "sample"));

TEST_P(PageDocuments, EveryMovieReadsWithoutErrorOrWarning) {
  const BuiltCourse& built = course();
  ASSERT_EQ(built.parsed.size(), 44u + 8u + 2u);
  for (const auto& [path, parsed] : built.parsed) {
    EXPECT_TRUE(parsed.movie) << path << ": " << parsed.error;
    for (const auto& w : parsed.warnings) ADD_FAILURE() << path << " warns: " << w;
  }
}

TEST_P(PageDocuments, PicturesAreOnlyGivenCodePointsAndExactlyThoseDrawn) {
  std::set<std::string> given;
  for (const auto& u : course().units)
    for (const auto& w : u.words) given.insert(w.picture);
  given.insert(coursebuild::kSpeakerPicture);  // the pages' own: the instructions' speaker buttons
  given.insert(coursebuild::kThumbsUpPicture);  // and the overlays' OK buttons
  auto check = [&](const std::string& path, const coursebuild::PackageMovie& built) {
    const auto& movie = *course().parsed.at(path).movie;
    std::set<std::string> expected_assets;
    for (const auto& cp : built.pictures) {
      EXPECT_TRUE(given.contains(cp)) << path << " names a picture nobody gave: " << cp;
      expected_assets.insert(movie.folder() + "pics/" + cp + ".svg");
    }
    const std::set<std::string> assets(movie.assets.begin(), movie.assets.end());
    EXPECT_EQ(assets, expected_assets) << path;
  };
  for (const auto& [path, movie] : course().built) check(path, movie);
}

// The course builder copies each named picture from the Twemoji package, or from the course's own
// pictures made from Twemoji parts (course/pictures); every one must be there.
TEST_P(PageDocuments, EveryPictureOfTheSampleCourseIsATwemojiFile) {
  if (GetParam() != "sample") GTEST_SKIP() << "made-up pictures";
  if (!std::filesystem::is_directory(TWEMOJI_DIR)) GTEST_SKIP() << "Twemoji is not installed (scripts/setup)";
  for (const auto& [path, built] : course().built)
    for (const auto& cp : built.pictures)
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(TWEMOJI_DIR) / (cp + ".svg")) ||
                  std::filesystem::exists(std::filesystem::path(COURSE_SOURCE_DIR) / "pictures" / (cp + ".svg")))
          << path << ": " << cp;
}

TEST_P(PageDocuments, WorkbookPagerHasButtonsOnEveryPageAndItsOwnExerciseOnEach) {
  for (const auto& path : course().workbook_paths) {
    const auto& movie = *course().parsed.at(path).movie;
    SCOPED_TRACE(path);
    const media::Symbol* root = movie.symbol(movie.root);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->class_name, "WorkbookRoot");
    EXPECT_EQ(root->frame_count, 1);
    const media::Symbol* main = movie.symbol("Main");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->class_name, "Main");
    const int pages = main->frame_count;
    EXPECT_GE(pages, 2);
    EXPECT_LE(pages, 5);
    for (const char* button : {"next_mc", "back_mc"}) {
      const media::Placement* p = placement_named(*main, button);
      ASSERT_TRUE(p) << button;
      EXPECT_EQ(p->first, 1);
      EXPECT_EQ(p->last, pages) << button << " must stay on every page";
    }
    std::set<std::string> exercise_symbols;
    for (int page = 1; page <= pages; ++page) {
      int on_page = 0;
      for (const auto& p : main->placements) {
        if (p.name != "exe_b" || !p.spans(page)) continue;
        ++on_page;
        EXPECT_EQ(p.first, page) << "an exercise shown on two pages would not start afresh";
        EXPECT_EQ(p.last, page);
        const media::Symbol* exercise = movie.symbol(p.symbol);
        ASSERT_TRUE(exercise);
        EXPECT_TRUE(is_exercise_class(exercise->class_name)) << p.symbol;
        EXPECT_TRUE(placement_named(*exercise, "checkBtn"));
        EXPECT_TRUE(placement_named(*exercise, "againBtn"));
        exercise_symbols.insert(p.symbol);
      }
      EXPECT_EQ(on_page, 1) << "page " << page;
    }
    EXPECT_EQ(static_cast<int>(exercise_symbols.size()), pages);
  }
}

// The overlays and the selector that exercises create by name, in every movie.
TEST_P(PageDocuments, EveryMovieCarriesGoodWrongAndSelector) {
  std::set<int> wrong_frame_counts;
  for (const auto& [path, parsed] : course().parsed) {
    SCOPED_TRACE(path);
    const auto& movie = *parsed.movie;
    const media::Symbol* good = movie.symbol("Good");
    const media::Symbol* wrong = movie.symbol("Wrong");
    const media::Symbol* selector = movie.symbol("Selector");
    ASSERT_TRUE(good && wrong && selector);
    const media::Placement* good_close = placement_named(*good, "exitTry");
    ASSERT_TRUE(good_close);
    EXPECT_EQ(good_close->last, good->frame_count);
    EXPECT_GE(wrong->frame_count, 3);
    wrong_frame_counts.insert(wrong->frame_count);
    const media::Placement* wrong_close = placement_named(*wrong, "exitTry");
    ASSERT_TRUE(wrong_close);
    EXPECT_EQ(wrong_close->last, wrong->frame_count) << "every try-again frame needs its close button";
    // Each try-again frame says something of its own, from frame 2 on.
    std::set<std::string> messages;
    for (int f = 2; f <= wrong->frame_count; ++f) {
      std::string said;
      for (const auto& t : texts_of(movie, *wrong, f)) said += t.text + "|";
      messages.insert(said);
    }
    EXPECT_EQ(static_cast<int>(messages.size()), wrong->frame_count - 1);
    // The selector's frames 2, 7, 8 and 9 are four different looks.
    ASSERT_GE(selector->frame_count, 9);
    std::set<std::string> looks;
    const nlohmann::json& doc = course().built.at(path).document;
    for (int f : {2, 7, 8, 9}) {
      nlohmann::json on_frame = nlohmann::json::array();
      for (auto child : doc["symbols"]["Selector"]["children"]) {
        const auto& frames = child["frames"];
        const bool shows = frames.is_number() ? frames.get<int>() == f : (frames[0] <= f && f <= frames[1]);
        child.erase("frames");
        if (shows) on_frame.push_back(child);
      }
      EXPECT_FALSE(on_frame.empty()) << "selector frame " << f;
      looks.insert(on_frame.dump());
    }
    EXPECT_EQ(looks.size(), 4u);
  }
  EXPECT_TRUE(wrong_frame_counts.contains(3)) << "the match reveal after two tries needs a 3-frame Wrong somewhere";
  EXPECT_GE(wrong_frame_counts.size(), 3u);
}

// A review of one page holds its exercises side by side in its root, which has no behaviour; a
// review of more pages is turned by the workbook's pager, which its root creates as a
// workbook's does, one page of one exercise a frame.
TEST_P(PageDocuments, ReviewRootHoldsItsExercisesOrItsPager) {
  for (int review = 1; review <= 8; ++review) {
    SCOPED_TRACE("review " + std::to_string(review));
    const auto& movie = *course().parsed.at(review_path(review)).movie;
    const media::Symbol* root = movie.symbol(movie.root);
    ASSERT_TRUE(root);
    const media::Symbol* main = movie.symbol("Main");
    const bool paged = review == 2 || review == 4 || review == 5 || review == 7;
    ASSERT_EQ(main != nullptr, paged);
    const media::Symbol& holder = paged ? *main : *root;
    EXPECT_EQ(root->class_name, paged ? "WorkbookRoot" : "");
    if (paged) {
      EXPECT_TRUE(root->placements.empty());
      EXPECT_EQ(main->class_name, "Main");
      EXPECT_EQ(main->frame_count, 2);
      for (const char* button : {"next_mc", "back_mc"}) {
        const media::Placement* p = placement_named(*main, button);
        ASSERT_TRUE(p) << button;
        EXPECT_EQ(p->first, 1);
        EXPECT_EQ(p->last, main->frame_count);
      }
    }
    for (int page = 1; page <= holder.frame_count; ++page) {
      int exercises = 0;
      for (const auto& p : holder.placements)
        if (const media::Symbol* s = movie.symbol(p.symbol); s && is_exercise_class(s->class_name) && p.spans(page)) {
          ++exercises;
          EXPECT_EQ(p.first, page) << "an exercise shown on two pages would not start afresh";
          EXPECT_EQ(p.last, page);
          EXPECT_EQ(p.name, "exercise" + std::to_string(exercises));
        }
      EXPECT_EQ(exercises, review == 1 || review == 8 ? 2 : 1) << "page " << page;
    }
  }
}

}  // namespace
}  // namespace pagestest
