#pragma once

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace coursebuild {

struct Word { std::string text; std::string picture; };          // picture: Twemoji code point, e.g. "1f431"
struct UnitInfo { int number; std::string title; std::vector<Word> words; };
struct BuiltMovie { nlohmann::json document; std::set<std::string> pictures; };  // pictures referenced as "pics/<cp>.svg" relative to the movie's folder

// The workbook movie of a unit: a pager whose pages hold the unit's exercises. Words missing from
// a small unit are borrowed from its neighbours. Throws std::invalid_argument, naming the unit and
// the page, when the course as a whole has too few different words or pictures for a page.
BuiltMovie build_workbook(const UnitInfo& unit, const std::vector<UnitInfo>& all_units);   // never called for unit 25
// Review movie 1..8: choice exercises over the words of a band of units. Throws
// std::invalid_argument for a number outside 1..8 or a course too small for its exercises.
BuiltMovie build_review(int review_number, const std::vector<UnitInfo>& all_units);        // 1..8

}  // namespace coursebuild
