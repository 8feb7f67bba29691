#pragma once

#include <array>
#include <string_view>

namespace course {

// The unit menu's five pages as content lays them out; the page logic is the same for all
// five. The menu's declaration, its behaviour and the course builder's menu movie read this
// one table. The unit tab movie of each page is in content_paths.hpp.
struct MenuPageRow {
  int page;                      // 1..5, also the frame that shows the page
  std::string_view prefix;       // "btnUnit" plus page - 1 letters t
  int first_index;               // index of the first unit button
  int review_index;              // index of the page review button, one past the last unit button
  int first_unit;                // the number written on the first unit button
  int unit_num;                  // one past the last index that gets handlers
  std::string_view title_field;  // text field of a button for the unit's title
  std::string_view number_field; // text field of a button for the unit's number
  std::string_view slot_name;    // child name of the page slot
  int loading_frame;             // shown while a screen opened from the page loads and shows

  int unit_buttons() const { return review_index - first_index; }
};

inline constexpr std::array<MenuPageRow, 5> kMenuPageRows{{
    {1, "btnUnit", 0, 10, 1, 11, "unitTxt", "txt", "loader", 6},
    {2, "btnUnitt", 10, 20, 11, 21, "unitTxtt", "txtt", "loader1", 7},
    {3, "btnUnittt", 20, 30, 21, 31, "unitTxttt", "txttt", "loader2", 8},
    {4, "btnUnitttt", 30, 40, 31, 41, "unitTxttt", "txttt", "loader3", 9},
    {5, "btnUnittttt", 40, 45, 41, 46, "unitTxttt", "txttt", "loader4", 10},
}};

// The frame of the menu's own review button (and of the songs button) while its screen shows.
inline constexpr int kReviewLoadingFrame = 11;
inline constexpr int kFirstPage = 1;
inline constexpr int kLastPage = 5;

}  // namespace course
