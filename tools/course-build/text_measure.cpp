/*
 * Measures single lines of text with SDL2_ttf for one shared object that owns the library's start
 * and shutdown. Both measuring calls take the mutex and then get their font from `font`, which
 * opens one per pixel size and weight and keeps it until the destructor. Widths are remembered as
 * well, while `line` measures afresh on each call. What fails on the way is thrown as CourseError.
 */
#include "tools/course-build/text_measure.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "media/sdl/font_lookup.hpp"
#include "tools/course-build/course_error.hpp"

namespace coursebuild {

namespace {

// The code points of a UTF-8 text; a broken byte counts as one letter of its own.
template <class Visit>
void each_code_point(std::string_view text, Visit visit) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length, and the mask below keeps its payload.
    // For C3 A9 the length is 2, the lead leaves 3, and 3 << 6 | 0x29 gives 0xE9, the letter é.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    std::uint32_t cp = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
    // A sequence cut off by the end of the text stops here and is visited with the bits gathered
    // so far.
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    visit(cp);
    i += length;
  }
}

}  // namespace

TextMeasure& TextMeasure::andika() {
  // Built on the first call, by one thread while others wait; if the constructor throws, the next
  // call tries again.
  static TextMeasure measure;
  return measure;
}

TextMeasure::TextMeasure() {
  if (TTF_Init() != 0) throw CourseError(std::string("text can't be measured: SDL2_ttf failed to start: ") + TTF_GetError());
  const media::sdl::AndikaFiles found = media::sdl::find_andika();
  regular_ = found.regular;
  bold_ = found.bold;
  if (regular_.empty()) {
    // The destructor doesn't run for a constructor that throws, so TTF_Init is balanced here.
    TTF_Quit();
    throw CourseError("text can't be measured: fontconfig finds no Andika font (install fonts-sil-andika)");
  }
  // Without a bold face the player lets SDL2_ttf embolden the regular one; so does the measure.
  if (bold_.empty()) {
    bold_ = regular_;
    synthetic_bold_ = true;
  }
}

TextMeasure::~TextMeasure() {
  // Fonts must be closed while SDL2_ttf is still running, so this comes before TTF_Quit.
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  TTF_Quit();
}

// The caller must hold `mutex_`, as this may add to `fonts_`. The key includes the weight, so an
// emboldened font is a separate object from the regular one of the same file and its style doesn't
// leak. A failed open leaves a null slot, which the next call tries again.
TTF_Font* TextMeasure::font(int pixels, bool bold) {
  auto& slot = fonts_[{pixels, bold}];
  if (!slot) {
    const std::string& file = bold ? bold_ : regular_;
    slot = TTF_OpenFont(file.c_str(), pixels);
    if (!slot) throw CourseError("text can't be measured: font " + file + " doesn't open: " + TTF_GetError());
    if (bold && synthetic_bold_) TTF_SetFontStyle(slot, TTF_STYLE_BOLD);
  }
  return slot;
}

int TextMeasure::width(std::string_view text, int pixels, bool bold) {
  std::lock_guard lock(mutex_);
  pixels = std::max(pixels, 1);
  auto [known, added] = widths_.try_emplace({std::string(text), pixels, bold}, 0);
  if (!added) return known->second;
  TTF_Font* f = font(pixels, bold);
  const std::string& whole = std::get<0>(known->first);
  // An empty text keeps the 0 it was inserted with.
  if (!whole.empty() && TTF_SizeUTF8(f, whole.c_str(), &known->second, nullptr) != 0) {
    const std::string why = "text can't be measured: \"" + whole + "\": " + TTF_GetError();
    // Without this the inserted 0 would pass for a measured width on the next call.
    widths_.erase(known);
    throw CourseError(why);
  }
  return known->second;
}

TextMeasure::Line TextMeasure::line(std::string_view text, int pixels, bool bold) {
  std::lock_guard lock(mutex_);
  TTF_Font* f = font(std::max(pixels, 1), bold);
  Line out;
  out.height = TTF_FontHeight(f);
  const std::string whole(text);
  if (!whole.empty() && TTF_SizeUTF8(f, whole.c_str(), &out.width, nullptr) != 0)
    throw CourseError("text can't be measured: \"" + whole + "\": " + TTF_GetError());
  // Rows a letter reaches: SDL2_ttf puts the baseline `ascent` rows below the line's top.
  int highest = INT_MIN, lowest = INT_MAX;
  each_code_point(text, [&](std::uint32_t cp) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // A glyph without metrics or with an empty box, such as a space, has no ink and must not move
    // the extremes.
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) != 0 || (minx == maxx && miny == maxy)) return;
    highest = std::max(highest, maxy);
    lowest = std::min(lowest, miny);
  });
  // Glyph heights count up from the baseline, rows count down from the top: with ascent 30,
  // highest 22 and lowest -6, the ink runs from 8 to 36. Without any ink both stay 0.
  if (highest != INT_MIN) {
    out.ink_top = TTF_FontAscent(f) - highest;
    out.ink_bottom = TTF_FontAscent(f) - lowest;
  }
  return out;
}

}  // namespace coursebuild
