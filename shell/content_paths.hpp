#pragma once

#include <string>
#include <string_view>

// Every path of the content package that the shell asks for, in one place. Movie paths carry
// no extension; all shell movies lie in the package root, so these resolve against it.
namespace course::paths {

inline constexpr std::string_view kIntro = "intro";
inline constexpr std::string_view kMenu = "menu1";
inline constexpr std::string_view kReview = "review";
inline constexpr std::string_view kSong = "song";

inline constexpr int kUnitCount = 45;
inline constexpr int kReviewCount = 8;
inline constexpr int kSongCount = 5;

// The unit tab movie of menu page 1..5: "unitTab", "unitTab1" .. "unitTab4".
inline std::string unit_tab(int page) {
  return page <= 1 ? std::string("unitTab") : "unitTab" + std::to_string(page - 1);
}
// The unit tab movie that opens unit 1..45 (ten units to a page).
inline std::string unit_tab_for_unit(int unit) { return unit_tab((unit - 1) / 10 + 1); }

inline std::string unit_folder(int unit) { return "contents/mainScenes/units/unit" + std::to_string(unit); }
inline std::string poster(int unit) { return unit_folder(unit) + "/poster"; }
inline std::string workbook(int unit) { return unit_folder(unit) + "/workbook"; }
// The one unit of the course without a workbook: its tab screen hides the workbook tab, the
// course builder makes none, and the content checker reports one found.
inline constexpr int kUnitWithoutWorkbook = 25;

inline std::string review_movie(int k) { return "contents/mainScenes/review/review" + std::to_string(k); }
inline std::string song_movie(int k) { return "song/song" + std::to_string(k); }

}  // namespace course::paths
