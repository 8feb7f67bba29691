#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace coursebuild {

// Lines of text as the player draws them: in Andika, found through fontconfig the way the
// player finds it, and measured by SDL2_ttf, the library it draws with. The builder picks its
// text sizes from these measures, so a size it chooses is one that fits on screen.
class TextMeasure {
 public:
  // One line at a pixel size, in pixels from the top of the line the player draws.
  struct Line {
    int width = 0;        // the advance: the player breaks a line wider than its box
    int height = 0;       // the drawn line, ascent to descent
    int ink_top = 0;      // the first row a letter reaches
    int ink_bottom = 0;   // one past the last row a letter reaches
  };

  // The one measure of the process. Throws CourseError when fontconfig finds no Andika.
  static TextMeasure& andika();

  Line line(std::string_view text, int pixels, bool bold);
  // The advance of the line alone: the player breaks a line wider than its box.
  int width(std::string_view text, int pixels, bool bold);

  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;
  ~TextMeasure();

 private:
  TextMeasure();
  TTF_Font* font(int pixels, bool bold);

  std::string regular_, bold_;
  bool synthetic_bold_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  // Widths already measured: every text is measured at each size of many screens, and the
  // course writes the same words on many pages.
  std::map<std::tuple<std::string, int, bool>, int> widths_;
  std::mutex mutex_;   // SDL2_ttf's fonts are not safe to share between threads
};

}  // namespace coursebuild
